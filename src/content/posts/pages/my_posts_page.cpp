/*
 * Builds the page that lists a member's own posts, or a sign-in prompt in its place, with two
 * floating buttons above either. The constructor reads the sign-in state once and builds the
 * matching body. With a list, each state change runs render(), which puts one view into the
 * stacked widget: the stream, built on first need and then kept, or a status view, which is thrown
 * away when another view takes its place. Changes to the list's items start a new count read. The
 * buttons belong to no page layout, so they are placed by hand on resizes and direction changes.
 */
#include "content/posts/pages/my_posts_page.h"

#include "content/posts/forms/post_form_for_news.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/floating_action_button_widget.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/views/first_story_invitation.h"
#include "content/views/check_internet.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "helpers/fire_and_forget.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "views/logo_type.h"
#include "views/overlay_stack.h"
#include "views/top_bar.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel {

namespace {

// Gap between the button column and the page's bottom and side edges.
constexpr int fabMargin = 16;

// Empty both when no account service is registered and when nobody is signed in, so callers treat
// the two cases alike.
std::optional<QString> signedInUid()
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    if (!accounts || !accounts->currentUser())
        return std::nullopt;
    return accounts->currentUser()->uid;
}

void openInSheet(QWidget* context, QWidget* form)
{
    OverlayStack& overlays = OverlayStack::of(context);
    overlays.showBottomSheet(form, overlays.formSheetHeight());
}

}  // namespace

// The buttons are built last, so that raising them puts them above the body that is already in
// place.
MyPostsPage::MyPostsPage(QWidget* parent)
    : PageScaffold(QStringLiteral("MyPostsPage"), parent)
    , signedIn_(signedInUid().has_value())
{
    setTopBar(new TopBar(new LogoType));
    if (!signedIn_) {
        setBody(buildSignInPrompt());
    } else {
        setBody(buildListBody());
        readPostCount();
    }
    buildButtons();
}

MyPostsPage::~MyPostsPage() = default;

QWidget* MyPostsPage::buildSignInPrompt()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("myPostsBody"));
    signInPrompt_ = new QLabel(i18n("posts.signInToSeeStories"), body);
    signInPrompt_->setObjectName(QStringLiteral("signInToSeeStories"));
    signInPrompt_->setAlignment(Qt::AlignCenter);
    signInPrompt_->setWordWrap(true);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(signInPrompt_, 0, Qt::AlignCenter);
    return body;
}

QWidget* MyPostsPage::buildListBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("myPostsBody"));
    heading_ = new QLabel(i18n("tabs.myPosts"), body);
    heading_->setObjectName(QStringLiteral("myPostsHeading"));
    heading_->setAlignment(Qt::AlignCenter);
    setTextRole(heading_, TextRole::TitleLarge);
    count_ = new QLabel(body);
    count_->setObjectName(QStringLiteral("myPostsCount"));
    count_->setAlignment(Qt::AlignCenter);
    setTextRole(count_, TextRole::TitleSmall);
    bodyHost_ = new QStackedWidget(body);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, Spacing::md, 0, 0);
    layout->setSpacing(Spacing::xs);
    layout->addWidget(heading_);
    layout->addWidget(count_);
    layout->addWidget(bodyHost_, 1);

    // The uid can be dereferenced because the constructor comes here only after signedInUid() gave
    // a value.
    list_ = new PostList(PostList::ownedBy(*signedInUid()), this);
    connect(list_, &PostList::stateChanged, this, &MyPostsPage::render);
    connect(list_, &PostList::itemsChanged, this, &MyPostsPage::readPostCount);
    // No count has been read yet, so the label starts at "0".
    showCount();
    // Builds the first view: shownState_ already says Loading, but statusView_ is still null, so
    // showStatus() does not return early. The render() after it then catches a list that has
    // already left Loading, whose signal would have been missed.
    showStatus(PostList::State::Loading);
    render();
    return body;
}

void MyPostsPage::buildButtons()
{
    // A child of the page and not of the body, so the column floats over whatever the body shows.
    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("myPostsButtons"));
    auto* column = new QVBoxLayout(buttons_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fabGap);
    storyButton_ = new FloatingActionButtonWidget(QStringLiteral("Story"), i18nKey("posts.fabForStory"),
                                                  i18nKey("posts.pleaseSignInToWriteStory"),
                                                  [this] { openStoryForm(this); });
    newsButton_ = new FloatingActionButtonWidget(QStringLiteral("News"), i18nKey("posts.fabForNews"),
                                                 i18nKey("posts.pleaseSignInToDiscussNews"),
                                                 [this] { openNewsForm(this); });
    column->addWidget(storyButton_, 0, Qt::AlignRight);
    column->addWidget(newsButton_, 0, Qt::AlignRight);
    buttons_->raise();
    placeButtons();
}

void MyPostsPage::openStoryForm(QWidget* context)
{
    openInSheet(context, new PostFormForStories);
}

void MyPostsPage::openNewsForm(QWidget* context)
{
    openInSheet(context, new PostFormForNews);
}

void MyPostsPage::placeButtons()
{
    // Null until buildButtons() has run; a resize or direction change before that has nothing to
    // place.
    if (!buttons_)
        return;
    buttons_->adjustSize();
    const QSize size = buttons_->sizeHint();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The column sits at the trailing edge. On a page 400 wide with a column 120 wide, x is 400 -
    // 120 - 16 = 264, or 16 when the layout runs right to left.
    const int x = rtl ? fabMargin : width() - size.width() - fabMargin;
    buttons_->setGeometry(x, height() - size.height() - fabMargin, size.width(), size.height());
    buttons_->raise();
}

void MyPostsPage::resizeEvent(QResizeEvent* event)
{
    PageScaffold::resizeEvent(event);
    placeButtons();
}

void MyPostsPage::readPostCount()
{
    // Read again whenever the list changes, so the header never disagrees
    // with the posts beside it.
    const int read = ++countReads_;
    // Each read carries its own number, and a reply counts only if no newer read has started. If
    // read 1 answers after read 2 began, 1 differs from 2 and the reply is dropped.
    fireAndForget(this, PostStore::getPostCount(), [this, read](std::optional<qint64> count) {
        if (read != countReads_)
            return;
        // An empty result replaces an earlier count too, and the label then goes back to "0".
        postCount_ = count;
        showCount();
    });
}

void MyPostsPage::showCount()
{
    // There is no label while signed out, yet changeEvent() calls this on every language change.
    if (!count_)
        return;
    count_->setText(postCount_ ? i18n("userProfile.posts", *postCount_) : QStringLiteral("0"));
}

QWidget* MyPostsPage::shownView() const
{
    return bodyHost_ ? bodyHost_->currentWidget() : signInPrompt_;
}

void MyPostsPage::setTranslate(bool translate)
{
    // Kept even without a stream, because showStream() hands the flag to the cards when it builds
    // one later.
    translate_ = translate;
    if (stream_)
        stream_->setTranslate(translate);
}

void MyPostsPage::render()
{
    const PostList::State state = list_->state();
    if (state == PostList::State::List)
        showStream();
    else
        showStatus(state);
}

void MyPostsPage::showStream()
{
    if (!stream_) {
        PostCardOptions options;
        options.translate = translate_;
        // The callback is stored in the card options, which are copied into the stream, so it
        // holds the page weakly and does nothing once the page is gone.
        options.onTranslateChanged = [self = QPointer<MyPostsPage>(this)](bool translate) {
            if (self)
                self->setTranslate(translate);
        };
        options.showProgress = false;
        options.showBody = false;
        options.bodyMaxLines = bodyMaxLines;
        options.showAuthor = false;
        stream_ = new PostStream(listId, *list_, options);
        bodyHost_->addWidget(stream_);
        stream_->setFocusAfter(topBar());
    }
    // The status view goes, but the stream stays in the stack through later status views, so
    // coming back to the list shows the same widget again.
    dropStatusView();
    bodyHost_->setCurrentWidget(stream_);
    shownState_ = PostList::State::List;
}

void MyPostsPage::showStatus(PostList::State state)
{
    // A repeated state keeps its view. Failed is the exception: a second failure may carry another
    // error text, which QueryError takes when it is built.
    if (state == shownState_ && statusView_ && state != PostList::State::Failed)
        return;
    dropStatusView();
    statusView_ = buildStatusView(state);
    bodyHost_->addWidget(statusView_);
    bodyHost_->setCurrentWidget(statusView_);
    shownState_ = state;
}

QWidget* MyPostsPage::buildStatusView(PostList::State state) const
{
    switch (state) {
    case PostList::State::Loading:
        return new IsFetching;
    case PostList::State::Failed:
        return new QueryError(i18nKey("posts.posts"), list_->errorText());
    case PostList::State::Offline:
        return new CheckInternet(list_->isConnected(), list_->connectivity());
    // render() sends List to showStream(), so in practice only Empty gets past the switch to the
    // invitation.
    case PostList::State::Empty:
    case PostList::State::List:
        break;
    }
    // The story button floats over the page already.
    return new FirstStoryInvitation(FirstStoryInvitation::Button::Omitted);
}

void MyPostsPage::dropStatusView()
{
    if (!statusView_)
        return;
    bodyHost_->removeWidget(statusView_);
    // Deleted later and not at once, so that a view whose own signal led here is not destroyed
    // while it is still handling it.
    statusView_->deleteLater();
    statusView_ = nullptr;
}

void MyPostsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (signInPrompt_)
            signInPrompt_->setText(i18n("posts.signInToSeeStories"));
        if (heading_)
            heading_->setText(i18n("tabs.myPosts"));
        // The count's wording is translated together with its number, so the whole text is made
        // again.
        showCount();
    }
    // The buttons change sides with the reading direction, and the size of the page need not
    // change for that.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeButtons();
    PageScaffold::changeEvent(event);
}

}  // namespace oravel
