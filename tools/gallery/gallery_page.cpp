/*
 * Builds one page that shows the widget kit: text styles, then controls, then a phone-like page.
 * The constructor lays out the top bar and calls one builder per column. pageColumn() also records
 * the posts page, the floating button and the sliding panel, which placeFab() needs. From then on
 * the button's place is worked out again when the panel moves and, through eventFilter(), when the
 * posts page is resized or shown.
 */
#include "gallery_page.h"

#include "constants/date_patterns.h"
#include "helpers/date_formatter.h"
#include "helpers/fire_and_forget.h"
#include "helpers/locale_drop_down.h"
#include "helpers/message_bars.h"
#include "helpers/message_dialog.h"
#include "helpers/spacer.h"
#include "platform/l10n/localization.h"
#include "theme/theme_drop_down.h"
#include "views/adaptive_button.h"
#include "views/adaptive_icon.h"
#include "views/card.h"
#include "views/chip.h"
#include "views/circular_progress.h"
#include "views/clickable.h"
#include "views/expandable_panel.h"
#include "views/extended_fab.h"
#include "views/icon_view.h"
#include "views/icon_with_text.h"
#include "views/linear_progress.h"
#include "views/link_text_view.h"
#include "views/logo_mark.h"
#include "views/logo_type.h"
#include "views/sliding_panel.h"
#include "views/subtitle.h"
#include "views/tabs.h"
#include "theme/style_roles.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oravel::gallery {

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextRole(label, TextRole::TitleMedium);
    return label;
}

QLabel* roleSample(TextRole role, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextRole(label, role);
    label->setWordWrap(true);
    return label;
}

// Columns scroll rather than squeeze when a language needs more room.
QScrollArea* scrolling(QWidget* column)
{
    auto* area = new QScrollArea;
    // setWidget() takes ownership of the column and needs its layout to be set already, or the
    // column would not show. Callers therefore pass it in filled.
    area->setWidget(column);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

}  // namespace

GalleryPage::GalleryPage(ThemeChangeNotifier& notifier, QWidget* parent)
    : QWidget(parent)
    , notifier_(notifier)
{
    setObjectName(QStringLiteral("GalleryPage"));
    setSurfaceRole(this, SurfaceRole::Page);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);

    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("galleryTopBar"));
    setSurfaceRole(topBar, SurfaceRole::TopBar);
    topBar->setAttribute(Qt::WA_StyledBackground);
    topBar->setFixedHeight(55);
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(4, 0, 8, 0);
    auto* menuButton = new QPushButton(topBar);
    setButtonRole(menuButton, ButtonRole::Icon);
    menuButton->setObjectName(QStringLiteral("galleryDrawerButton"));
    auto* menuIcon = new IconView(QStringLiteral("menu"), &ThemeTokens::topBarForeground, 24, menuButton);
    menuButton->setFixedSize(40, 40);
    // Centres the icon by hand, as the button has no layout: (40 - 24) / 2 = 8 on each side.
    menuIcon->move(8, 8);
    bar->addWidget(menuButton);
    bar->addWidget(new LogoType(topBar));
    bar->addStretch();
    auto* more = new QPushButton(topBar);
    more->setObjectName(QStringLiteral("galleryMenuButton"));
    setButtonRole(more, ButtonRole::Icon);
    more->setFixedSize(40, 40);
    (new IconView(QStringLiteral("more_vert"), &ThemeTokens::topBarForeground, 24, more))->move(8, 8);
    bar->addWidget(more);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(16, 12, 16, 12);
    columns->setSpacing(20);
    // The stretch factors 5, 5 and 4 share the width. A page 1280 wide has 1280 - 32 - 40 = 1208
    // left after margins and gaps, so about 431, 431 and 345, unless a column's minimum size asks
    // for more.
    columns->addWidget(scrolling(typeColumn()), 5);
    columns->addWidget(scrolling(controlsColumn()), 5);
    columns->addWidget(pageColumn(), 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addLayout(columns, 1);
}

QWidget* GalleryPage::typeColumn()
{
    // This parent is temporary: scrolling() moves the finished column into its scroll area, and
    // the children go with it.
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(heading(QStringLiteral("Type scale"), column));
    const QString sample = i18n("posts.shareStory");
    for (TextRole role : {TextRole::HeadlineMedium, TextRole::HeadlineSmall, TextRole::TitleLarge, TextRole::TitleMedium,
             TextRole::BodyLarge, TextRole::BodyMedium, TextRole::BodySmall, TextRole::LabelSmall})
        layout->addWidget(roleSample(role, roleName(role) + QStringLiteral(" · ") + sample, column));
    layout->addWidget(new Subtitle(i18n("posts.hints.whereDidThisHappen?").toUpper(), column));
    layout->addWidget(new Clickable(i18n("pages.contact"), column));
    auto* dates = roleSample(TextRole::LabelSmall,
                             formatDate(QDateTime(QDate(2024, 3, 5), QTime(14, 5)), datePatterns::f) + QStringLiteral("  ·  ")
                                 + formatDate(QDateTime(QDate(2024, 3, 5), QTime(14, 5)), datePatterns::fs),
                             column);
    dates->setObjectName(QStringLiteral("galleryDates"));
    layout->addWidget(dates);

    layout->addSpacing(6);
    layout->addWidget(heading(QStringLiteral("Linked text"), column));
    auto* card = new Card(column);
    auto* body = new LinkTextView(card);
    const QString text = QStringLiteral("Lights over the ridge at [51.4778, -0.0014], seen by @ana and two friends. "
                                        "More at https://example.org/report");
    // Each span is a start and a length counted in text: the coordinates take 18 characters from
    // 25, brackets included, "@ana" takes 4 from 53, and the address runs from 83 to the end. A
    // change to the wording before a span means counting again. The value is what a tap reports
    // and can differ from the shown characters, as with "ana" without the "@".
    body->setContent(text, {{25, 18, QStringLiteral("coordinates"), QStringLiteral("51.4778,-0.0014")},
                            {53, 4, QStringLiteral("userTag"), QStringLiteral("ana")},
                            {83, int(text.size()) - 83, QStringLiteral("url"), QStringLiteral("https://example.org/report")}});
    connect(body, &LinkTextView::spanTapped, this, [this](const LinkSpan& span) {
        MessageBars::of(this).showPlain(span.kind + QStringLiteral(": ") + span.value);
    });
    card->addWidget(body);
    layout->addWidget(card);

    auto* details = new QLabel(i18n("posts.hints.exampleOfWhen"), column);
    details->setWordWrap(true);
    details->setContentsMargins(8, 4, 8, 8);
    auto* expandable = new ExpandablePanel(i18n("posts.hints.whenDidThisHappen?"), details, column);
    expandable->setExpanded(true, false);
    layout->addWidget(expandable);
    auto* field = new QLineEdit(column);
    field->setPlaceholderText(i18n("posts.hints.titleOfYourStory"));
    layout->addWidget(field);
    layout->addStretch();
    return column;
}

QWidget* GalleryPage::controlsColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(heading(QStringLiteral("Buttons"), column));
    auto* buttons = new QHBoxLayout;
    // The first element spells out std::pair because the list's type is deduced from it; the
    // others can then be plain braces.
    for (const auto& [role, key] : {std::pair{ButtonRole::Outlined, "buttons.submit"}, {ButtonRole::Raised, "buttons.edit"},
             {ButtonRole::Text, "buttons.cancel"}}) {
        auto* button = new QPushButton(i18n(key), column);
        setButtonRole(button, role);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* fabRow = new QHBoxLayout;
    fabRow->addWidget(new ExtendedFab(QStringLiteral("edit"), i18n("posts.fabForStory"), column));
    fabRow->addStretch();
    layout->addLayout(fabRow);

    layout->addWidget(heading(QStringLiteral("Chips and icons"), column));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(new Chip(i18n("categories.story"), QStringLiteral("auto_stories"), column));
    auto* news = new Chip(i18n("categories.news"), QString(), column);
    news->setCheckable(true);
    news->setChecked(true);
    chips->addWidget(news);
    chips->addWidget(new Chip(i18n("buttons.translate"), QStringLiteral("translate"), column));
    chips->addStretch();
    layout->addLayout(chips);
    auto* icons = new QHBoxLayout;
    for (const char* name : {"home", "library_books", "info", "question_answer", "receipt", "security", "mail", "person"})
        icons->addWidget(new IconView(QString::fromLatin1(name), &ThemeTokens::primary, 24, column));
    icons->addWidget(new AdaptiveIcon(QStringLiteral("share"), QStringLiteral("ios_share"), &ThemeTokens::onSurface, 24, column));
    icons->addStretch();
    layout->addLayout(icons);
    auto* rows = new QHBoxLayout;
    rows->addWidget(new IconWithText(new IconView(QStringLiteral("mail"), &ThemeTokens::primary, 20), i18n("pages.contact"), column));
    rows->addWidget(new AdaptiveButton(QStringLiteral("share"), QStringLiteral("ios_share"), i18n("buttons.share"),
                                       [this] { MessageBars::of(this).showPlain(i18n("buttons.share")); }, column));
    rows->addStretch();
    layout->addLayout(rows);

    layout->addWidget(heading(QStringLiteral("Pickers"), column));
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(new ThemeDropDown(notifier_, column), 1);
    pickers->addWidget(new LocaleDropDown(column), 1);
    layout->addLayout(pickers);

    layout->addWidget(heading(QStringLiteral("Progress"), column));
    auto* progress = new QHBoxLayout;
    progress->addWidget(new CircularProgress(36, column));
    auto* determinate = new CircularProgress(36, column);
    // One of the two rings gets a value and the other stays as constructed, so both states are on
    // show. The bars below are paired the same way.
    determinate->setValue(0.7);
    progress->addWidget(determinate);
    auto* bars = new QVBoxLayout;
    bars->addWidget(new LinearProgress(column));
    auto* linear = new LinearProgress(column);
    linear->setValue(0.4);
    bars->addWidget(linear);
    progress->addLayout(bars, 1);
    layout->addLayout(progress);

    layout->addWidget(heading(QStringLiteral("Card"), column));
    auto* card = new Card(column);
    auto* title = roleSample(TextRole::HeadlineSmall, i18n("posts.fullStory"), card);
    card->addWidget(title);
    card->addWidget(roleSample(TextRole::LabelSmall, i18n("general.published") + QStringLiteral(" · ")
                                   + formatDate(QDateTime(QDate(2024, 11, 2), QTime(21, 40)), datePatterns::fs), card));
    card->addWidget(new QLabel(i18n("general.checkInternet"), card));
    // The label above was added without a variable, so it is found again as the last QLabel under
    // the card. Keep this line directly after the one that adds it, or another label could be
    // wrapped in its place.
    card->findChildren<QLabel*>().last()->setWordWrap(true);
    layout->addWidget(card);

    auto* overlays = new QHBoxLayout;
    auto* dialog = new QPushButton(i18n("general.attention"), column);
    setButtonRole(dialog, ButtonRole::Text);
    // Built inside the handler, so each click makes a new dialog and looks up its text then.
    connect(dialog, &QPushButton::clicked, this, [this] { fireAndForget(this, buildMessageDialog(this, i18n("general.writeSomething"))); });
    overlays->addWidget(dialog);
    auto* undo = new QPushButton(i18n("buttons.collapse"), column);
    setButtonRole(undo, ButtonRole::Text);
    connect(undo, &QPushButton::clicked, this, [this] {
        MessageBars::of(this).showPersistent(i18n("general.somethingWentWrong"), i18n("buttons.okGotIt"), [] {});
    });
    overlays->addWidget(undo);
    overlays->addStretch();
    layout->addLayout(overlays);
    layout->addStretch();
    return column;
}

QWidget* GalleryPage::pageColumn()
{
    // A phone-sized page: the home tabs with a floating button and a sliding panel over them.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("galleryPhone"));
    setSurfaceRole(frame, SurfaceRole::Canvas);
    frame->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new Tabs(Tabs::Tab::Posts, frame);
    layout->addWidget(tabs);
    // The sliding panel rises over the posts page, above the tab bar.
    QWidget* postsPage = tabs->page(Tabs::Tab::Posts);
    // The button and the panel are both children of the posts page, not of the frame, so
    // placeFab() can use the panel's y() directly as a coordinate for the button.
    auto* fab = new ExtendedFab(QStringLiteral("add"), i18n("posts.shareStory"), postsPage);
    fab->setObjectName(QStringLiteral("galleryFab"));

    auto* panel = new SlidingPanel(postsPage, 64, 420);
    auto* header = new QLabel(i18n("posts.oneResponseCTA"), panel);
    setTextRole(header, TextRole::TitleMedium);
    header->setAlignment(Qt::AlignCenter);
    header->setMinimumHeight(32);
    panel->setHeader(header);
    auto* list = new QWidget;
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(16, 0, 16, 12);
    for (int i = 0; i < 3; ++i) {
        auto* response = new Card(list);
        auto* text = new QLabel(i18n("general.somethingReported", i18n("posts.post")), response);
        text->setWordWrap(true);
        response->addWidget(text);
        items->addWidget(response);
    }
    items->addStretch();
    panel->setBody(scrolling(list));
    panel->setPosition(SlidingPanel::snapPoint);

    // These three must be set before the signal is connected and the filter installed, since
    // placeFab() uses them without a null check. The panel position set above comes too early to
    // move the button; a later show or resize of the posts page places it.
    phone_ = postsPage;
    fab_ = fab;
    panel_ = panel;
    connect(panel, &SlidingPanel::positionChanged, this, &GalleryPage::placeFab);
    postsPage->installEventFilter(this);
    return frame;
}

void GalleryPage::placeFab()
{
    // The floating button sits above the sliding panel, at the trailing corner.
    fab_->adjustSize();
    // The size has to be settled by now, as it goes into both coordinates. With a page 360 wide
    // and a button 140 wide, x is 360 - 140 - 16 = 204, or 16 from right to left. With the panel
    // at y 500 and a button 48 high, y is 500 - 48 - 16 = 436.
    const int x = phone_->layoutDirection() == Qt::RightToLeft ? 16 : phone_->width() - fab_->width() - 16;
    fab_->move(x, panel_->y() - fab_->height() - 16);
    // The two are siblings, so without this the panel, created later, would cover the button where
    // they overlap.
    fab_->raise();
}

bool GalleryPage::eventFilter(QObject* watched, QEvent* event)
{
    // A filter sees the event before the posts page handles it, so the panel may still have its
    // old place. The zero timer waits until control is back in the event loop, and with this
    // object as context the call is dropped if the gallery page is gone by then.
    if (watched == phone_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &GalleryPage::placeFab);
    return QWidget::eventFilter(watched, event);
}

}  // namespace oravel::gallery
