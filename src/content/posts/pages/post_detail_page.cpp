/*
 * Lays out one post for reading in full, with its responses in a panel that slides over the lower
 * part of the page. The constructor counts the view, builds the scrolling column and then the
 * panel, and last fills in texts and icons, which needs all the widgets in place. The translate
 * flag is shared: the card's chip changes it through setTranslate(), the responses follow, and
 * closing hands it back. Scrolling feeds the reading progress, and an application-wide event
 * filter catches the mouse's back button.
 */
#include "content/posts/pages/post_detail_page.h"

#include "app/navigator.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/views/response_stream.h"
#include "content/posts/models/post_counters.h"
#include "content/posts/models/reading_progress.h"
#include "content/posts/views/delete_button.h"
#include "content/posts/views/edit_button.h"
#include "content/posts/views/post_card.h"
#include "content/posts/views/post_meta_card.h"
#include "content/posts/views/report_button.h"
#include "content/posts/views/share_button.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "views/focus_follower.h"
#include "views/icons.h"
#include "views/overlay_stack.h"
#include "views/sliding_panel.h"
#include "views/top_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("PostDetailPage"));
}

// False without an account service or a signed-in user, so such a reader is offered the report
// button and not the edit and delete buttons.
bool isAuthorSignedIn(const Post& post)
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    return accounts && accounts->currentUser() && accounts->currentUser()->uid == post.author.id;
}

// The icon's name is kept as a property for tint() to read; the button has no picture until tint()
// has run on it.
QToolButton* iconButton(const QString& name, const QString& icon)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setProperty("iconName", icon);
    setButtonRole(button, ButtonRole::Icon);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIconSize({24, 24});
    return button;
}

// The colour and the pixel ratio are baked into the pixmap, so this has to run again after a theme
// change or a new icon name.
void tint(QToolButton* button)
{
    button->setIcon(QIcon(Icons::pixmap(button->property("iconName").toString(), Theme::tokens().primary, 24,
                                        button->devicePixelRatioF())));
}

}  // namespace

// post_ is declared before progress_ and so is initialised first, which the progress object's id
// argument relies on. A post without an id gives it an empty string.
PostDetailPage::PostDetailPage(AnyPost post, bool translate, QWidget* parent)
    : PageScaffold(QStringLiteral("PostDetailPage"), parent)
    , post_(std::move(post))
    , translate_(translate)
    , progress_(new ReadingProgress(asPost(post_).postId.value_or(QString()), logger(), this))
{
    // One view per opening: nothing later (a toggle, a resize, a theme or a
    // language) builds the page again.
    if (const auto& id = asPost(post_).postId)
        PostCounters::countView(*id);
    progress_->markOpened();

    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("postDetailTitle"));
    close_ = iconButton(QStringLiteral("postDetailClose"), QStringLiteral("close"));
    connect(close_, &QToolButton::clicked, this, &PostDetailPage::close);
    setTopBar(new TopBar(title_, close_));

    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("postDetailBody"));
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("postDetailScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(buildColumn());
    hostLayout->addWidget(scroll_);
    setBody(host);
    // Must come before the focus follower, which takes panel_, and before retranslate() and
    // retint(), which use the panel's toggle.
    buildPanel(host);
    // Tab stops under the collapsed panel are brought up above it.
    new FocusFollower(scroll_, panel_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PostDetailPage::onScrolled);
    connect(&Theme::instance(), &Theme::changed, this, &PostDetailPage::retint);
    // The mouse's back button, wherever it is pressed on the page.
    qApp->installEventFilter(this);
    retranslate();
    retint();
}

PostDetailPage::~PostDetailPage()
{
    // Ends the application-wide filtering before the rest of the page is torn down.
    qApp->removeEventFilter(this);
}

QWidget* PostDetailPage::buildColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("postDetailColumn"));
    column->setMaximumWidth(760);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    PostCardOptions options;
    options.translate = translate_;
    options.showProgress = false;
    options.showFooter = false;
    options.titleOpensPost = false;
    // The chip sits on the card but switches the whole page, so the responses and the back result
    // follow it. The weak pointer makes a call after the page is gone do nothing.
    options.onTranslateChanged = [self = QPointer<PostDetailPage>(this)](bool translate) {
        if (self)
            self->setTranslate(translate);
    };
    card_ = new PostCard(post_, options);
    meta_ = new PostMetaCard(asPost(post_));
    // A tap on the post leaves the response form.
    card_->installEventFilter(this);
    meta_->installEventFilter(this);
    layout->addWidget(card_);
    layout->addWidget(meta_);
    layout->addWidget(buildActionRow());
    // Room to scroll the actions clear of the panel that covers the foot of the page: 250 here
    // against a collapsed height of 150 leaves at least 100 to spare, as long as the panel is no
    // higher than that.
    layout->addSpacing(endGap);
    layout->addStretch(1);

    // The scroll area stretches its widget to the viewport, so the width limit sits on an inner
    // column. In a viewport 1000 wide the column stops at 760 and stands centred, with 120 on
    // either side.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(column);
    return holder;
}

QWidget* PostDetailPage::buildActionRow()
{
    const Post& post = asPost(post_);
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("postActions"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    // Rating is not offered until it means something.
    row->addWidget(new ShareButton(post.postId.value_or(QString())), 1);
    // Nobody reports their own post.
    if (!isAuthorSignedIn(post)) {
        // Only one of report_ and delete_ is ever set; the other stays null, so users of the two
        // accessors must check.
        report_ = new ReportButton(post.postId.value_or(QString()));
        row->addWidget(report_, 1);
    } else {
        row->addWidget(new EditButton(post_), 1);
        delete_ = new DeleteButton(post.postId.value_or(QString()));
        row->addWidget(delete_, 1);
    }
    return actions;
}

void PostDetailPage::buildPanel(QWidget* host)
{
    panel_ = new SlidingPanel(host, collapsedPanelHeight, collapsedPanelHeight);
    setSurfaceRole(panel_, SurfaceRole::Sheet);
    panelToggle_ = iconButton(QStringLiteral("responsesPanelToggle"), QStringLiteral("expand_less"));
    // Any position above 0 counts as open, so a press while the panel is partly up, say at 0.3,
    // sends it down to 0. Only a fully collapsed panel is sent up.
    connect(panelToggle_, &QToolButton::clicked, panel_,
            [this] { panel_->animateTo(panel_->position() > 0 ? 0.0 : 1.0); });
    panel_->setHeader(panelToggle_);
    // The chevron points the way the panel will move.
    connect(panel_, &SlidingPanel::positionChanged, this, [this](double position) {
        // The name has to change before tint(), which draws the icon the property names.
        panelToggle_->setProperty("iconName", position > 0 ? QStringLiteral("expand_more") : QStringLiteral("expand_less"));
        tint(panelToggle_);
    });
    const Post& post = asPost(post_);
    if (post.postId) {
        // The list fills what the panel leaves between its header and the form.
        responses_ = new ResponseStream(post, QWIDGETSIZE_MAX, translate_);
        // The panel ends with the form for a new response.
        responseForm_ = new ResponseForm(*post.postId);
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("responsesPanelBody"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The form keeps its whole height at the panel's foot; the list
        // takes what is left, nothing when the panel is collapsed.
        responses_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        column->addWidget(responses_, 1);
        column->addWidget(responseForm_);
        panel_->setBody(body);
    } else {
        // Without an id there is nothing to attach responses to, so responses_ and responseForm_
        // stay null and the panel shows a notice. Its text comes from retranslate().
        noPostId_ = new QLabel;
        noPostId_->setObjectName(QStringLiteral("noPostId"));
        noPostId_->setAlignment(Qt::AlignCenter);
        noPostId_->setWordWrap(true);
        panel_->setBody(noPostId_);
    }
    fitPanel();
}

// Sizes follow the window: open, the panel leaves 170 of it, and the list
// inside ends right above the response form. Collapsed, the panel is at
// least 150 high and as high as its header and the whole response form at
// its foot need, so it follows the text size and a long draft by itself; the
// list shows when open.
void PostDetailPage::fitPanel()
{
    // In a window 800 high the open panel is 800 - 170 = 630 high.
    panel_->setOpenHeight(window()->height() - panelTopMargin);
}

void PostDetailPage::setTranslate(bool translate)
{
    translate_ = translate;
    card_->setTranslate(translate);
    // Null for a post without an id.
    if (responses_)
        responses_->setTranslate(translate);
}

void PostDetailPage::close()
{
    // The same value as backResult(), so both ways of leaving the page report the same flag.
    Navigator::pop(translate_);
}

void PostDetailPage::onScrolled()
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // A post that fits without scrolling has a maximum of 0. Returning here avoids dividing by it,
    // and no scroll progress is reported.
    if (bar->maximum() <= 0)
        return;
    // Progress is a fraction from 0 to 1: a bar at 300 of 1200 reports 0.25.
    progress_->scrolledTo(double(bar->value()) / double(bar->maximum()));
}

bool PostDetailPage::event(QEvent* event)
{
    // Until the page has been put into its window, window() is the page itself or some other
    // top-level widget, so the height is taken again when the page gets a parent or is shown.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        fitPanel();
    return PageScaffold::event(event);
}

void PostDetailPage::resizeEvent(QResizeEvent* event)
{
    PageScaffold::resizeEvent(event);
    fitPanel();
}

// Serves two installations: on the card and the meta card, to take focus out of the panel, and on
// the whole application, for the back button. A left press on a card can therefore pass through
// twice, which is harmless since the second pass finds no focus left to clear.
bool PostDetailPage::eventFilter(QObject* watched, QEvent* event)
{
    // The application filter sees every event, so others leave at once. The check also makes the
    // cast to QMouseEvent valid.
    if (event->type() != QEvent::MouseButtonPress)
        return PageScaffold::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if ((watched == card_ || watched == meta_) && mouse->button() == Qt::LeftButton) {
        if (QWidget* focused = QApplication::focusWidget(); focused && panel_->isAncestorOf(focused))
            focused->clearFocus();
        // Not consumed, so the card still receives the press.
        return false;
    }
    // The application filter also sees objects that are not widgets, such as the native window's
    // QWindow, which gets the press first. The cast gives null for these, and the press goes on to
    // the widget.
    auto* target = qobject_cast<QWidget*>(watched);
    // A hidden page keeps its filter installed, so the visibility check stops it from reacting to
    // presses meant for another page.
    if (mouse->button() == Qt::BackButton && target && isVisible() && (target == this || isAncestorOf(target))) {
        OverlayStack& overlays = OverlayStack::of(this);
        // Back first goes to the topmost overlay; the page itself closes only when none is open.
        if (overlays.count() > 0)
            overlays.goBackTop();
        else
            close();
        // Consumed, so the press does not travel on to parent widgets and trigger a second step
        // back.
        return true;
    }
    return PageScaffold::eventFilter(watched, event);
}

void PostDetailPage::changeEvent(QEvent* event)
{
    PageScaffold::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void PostDetailPage::retint()
{
    // Both icons carry the theme's primary colour in their pixmaps, so a theme change has to draw
    // them again.
    tint(close_);
    tint(panelToggle_);
}

void PostDetailPage::retranslate()
{
    title_->setText(i18n("posts.fullStory"));
    close_->setAccessibleName(i18n("buttons.close"));
    close_->setToolTip(i18n("buttons.close"));
    panelToggle_->setAccessibleName(i18n("posts.toggleResponses"));
    panelToggle_->setToolTip(i18n("posts.toggleResponses"));
    if (noPostId_)
        noPostId_->setText(i18n("posts.noPostId"));
}

}  // namespace oravel
