/*
 * Shows one member's public page: a header with name, username and post count above a stack that
 * holds either the posts or a status view. The list's stateChanged signal drives render, which
 * picks the view and passes it to showView, while itemsChanged drives a separate count query. The
 * two run independently, so the count can lag behind the list. Without a user the page makes no
 * list and shows only a message.
 */
#include "user_profiles/pages/public_user_profile_page.h"

#include "content/models/failure_message.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/views/first_story_invitation.h"
#include "content/views/check_internet.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "helpers/fire_and_forget.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "theme/scaled_font.h"
#include "user_profiles/models/member_posts.h"
#include "views/keyed_label.h"
#include "views/top_bar.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int nameSize = 16;
constexpr int usernameSize = 14;
constexpr int noPostsMargin = 70;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("PublicUserProfilePage"));
}

// Returned without a parent; the header's layout gives it one. The plain pixelSize goes both
// through px for the font set here and to ScaledFont::apply.
QLabel* centred(const QString& name, int pixelSize, QFont::Weight weight)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(DisplayPreferences::px(pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    ScaledFont::apply(label, pixelSize);
    return label;
}

}  // namespace

// The header is built before the list exists because render shows or hides it. user_ is settled
// here for good: list_ is made only when it is present, and render relies on both.
PublicUserProfilePage::PublicUserProfilePage(std::optional<UserProfileSnippet> user, QWidget* parent)
    : PageScaffold(QStringLiteral("PublicUserProfilePage"), parent)
    , user_(std::move(user))
    , host_(new QStackedWidget)
{
    auto* title = new KeyedLabel(i18nKey("userProfile.userProfile"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("publicProfileBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(host_, 1);
    setBody(body);

    if (!user_) {
        header_->hide();
        auto* noUser = new KeyedLabel(i18nKey("userProfile.noUser"));
        noUser->setObjectName(QStringLiteral("noUser"));
        noUser->setAlignment(Qt::AlignCenter);
        showView(noUser);
        updateUserPostsCount();
        return;
    }
    list_ = new PostList(PostList::publishedBy(user_->id), this);
    connect(list_, &PostList::stateChanged, this, &PublicUserProfilePage::render);
    // The count follows the list: a post published or withdrawn changes both.
    connect(list_, &PostList::itemsChanged, this, &PublicUserProfilePage::updateUserPostsCount);
    // The signals report later changes only, so the list's present state and the first count are
    // asked for by hand.
    render();
    updateUserPostsCount();
}

PublicUserProfilePage::~PublicUserProfilePage() = default;

QWidget* PublicUserProfilePage::buildHeader()
{
    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("publicProfileHeader"));
    name_ = centred(QStringLiteral("publicProfileName"), nameSize, QFont::Black);
    username_ = centred(QStringLiteral("publicProfileUsername"), usernameSize, QFont::ExtraLight);
    count_ = centred(QStringLiteral("publicProfilePostsCount"), usernameSize, QFont::ExtraLight);
    if (user_) {
        name_->setText(user_->displayName);
        username_->setText(u'@' + user_->username);
    }
    auto* layout = new QVBoxLayout(header_);
    layout->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
    layout->setSpacing(Spacing::xxs);
    layout->addWidget(name_);
    layout->addWidget(username_);
    layout->addWidget(count_);
    // Writes the count line with the starting number, so the header is complete before the first
    // count returns.
    retranslate();
    return header_;
}

// False as well when no account service is registered or nobody is signed in.
bool PublicUserProfilePage::viewerIsThisMember() const
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    return user_ && accounts && accounts->currentUser() && accounts->currentUser()->uid == user_->id;
}

QWidget* PublicUserProfilePage::shownView() const
{
    return host_->currentWidget();
}

// Asks for the header's own hidden flag and not isVisible(), which would also be false while the
// page itself is not on screen.
bool PublicUserProfilePage::headerShown() const
{
    return !header_->isHidden();
}

// The value is kept even when there is no stream yet, because render passes it on when it creates
// one.
void PublicUserProfilePage::updateTranslate(bool translate)
{
    translate_ = translate;
    if (stream_)
        stream_->setTranslate(translate);
}

// Needs list_, and so runs only on a page with a user. The header is hidden while loading, offline
// or failed, so that no name and count stand above an error.
void PublicUserProfilePage::render()
{
    const PostList::State state = list_->state();
    header_->setVisible(state == PostList::State::List || state == PostList::State::Empty);
    switch (state) {
    case PostList::State::Loading:
        showView(new IsFetching);
        return;
    case PostList::State::Failed:
        showView(new QueryError(i18nKey("posts.posts"), list_->errorText()));
        return;
    case PostList::State::Offline:
        showView(new CheckInternet(list_->isConnected(), list_->connectivity()));
        return;
    case PostList::State::Empty: {
        // Members looking at their own page are told how to fill it.
        if (viewerIsThisMember()) {
            showView(new FirstStoryInvitation(FirstStoryInvitation::Button::Shown));
            return;
        }
        auto* none = new QLabel(i18n("userProfile.noPosts", user_->displayName));
        none->setObjectName(QStringLiteral("noPosts"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setContentsMargins(noPostsMargin, noPostsMargin, noPostsMargin, noPostsMargin);
        showView(none);
        return;
    }
    case PostList::State::List:
        break;
    }
    // The stream is made the first time there are posts and reused from then on, even after an
    // Empty or Offline state in between.
    if (!stream_) {
        PostCardOptions options;
        options.translate = translate_;
        // The callback is handed to the stream and holds the page weakly, so a call after the page
        // is gone does nothing.
        options.onTranslateChanged = [self = QPointer<PublicUserProfilePage>(this)](bool translate) {
            if (self)
                self->updateTranslate(translate);
        };
        options.bodyMaxLines = bodyMaxLines;
        options.showAuthor = false;
        stream_ = new PostStream(listId, *list_, options);
        host_->addWidget(stream_);
    }
    showView(stream_);
}

// Status views are made for each state and dropped when another shows; the
// stream stays with its cards and position.
void PublicUserProfilePage::showView(QWidget* view)
{
    // removeWidget only takes the view off the stack and does not delete it. deleteLater waits for
    // the event loop, so a view whose own signal led here is not destroyed in the middle of its
    // call.
    if (statusView_ && statusView_ != view) {
        host_->removeWidget(statusView_);
        statusView_->deleteLater();
        statusView_ = nullptr;
    }
    if (host_->indexOf(view) < 0)
        host_->addWidget(view);
    // The stream is never recorded as a status view, which is what spares it from deletion. Going
    // from List to Empty leaves it hidden on the stack; going back drops the Empty view and raises
    // the same stream.
    if (view != stream_)
        statusView_ = view;
    host_->setCurrentWidget(view);
}

void PublicUserProfilePage::updateUserPostsCount()
{
    // One count at a time; a change meanwhile counts once more afterwards.
    if (counting_) {
        recount_ = true;
        return;
    }
    fireAndForget(this, countPosts());
}

// The page can be deleted while the query runs, so no member is touched after the wait until self
// has been checked. The handler for a failed query only logs, which needs no page.
QCoro::Task<> PublicUserProfilePage::countPosts()
{
    QPointer<PublicUserProfilePage> self(this);
    counting_ = true;
    // Stays empty when the query fails, which keeps a failure apart from a true count of 0.
    std::optional<qint64> count;
    try {
        const QString authorId = user_ ? user_->id : QString();
        count = co_await MemberPosts::publishedCount(authorId);
    } catch (const std::exception& failure) {
        // The count stays as it was (0 at first).
        log().error(FailureMessage::forLog(failure));
    }
    if (!self)
        co_return;
    // Reached after a failure too; otherwise one failed query would block later counts. It must
    // also come before the recount below, which would else only set recount_ again.
    counting_ = false;
    if (count) {
        log().debug(QStringLiteral("userPostsCountQuery: ") + QString::number(*count));
        postsCount_ = *count;
        countLoaded_ = true;
        retranslate();
    }
    if (recount_) {
        // Cleared before the new count starts, so that a change arriving during that count can set
        // it afresh.
        recount_ = false;
        updateUserPostsCount();
    }
}

void PublicUserProfilePage::retranslate()
{
    count_->setText(i18n("userProfile.posts", postsCount_));
    // render keeps no typed pointer to this label, so it is found by its object name; in other
    // states there may be none.
    if (auto* none = host_->findChild<QLabel*>(QStringLiteral("noPosts")); none && user_)
        none->setText(i18n("userProfile.noPosts", user_->displayName));
}

void PublicUserProfilePage::changeEvent(QEvent* event)
{
    // count_ is checked because there is nothing to refresh before the header is built.
    if (event->type() == QEvent::LanguageChange && count_)
        retranslate();
    PageScaffold::changeEvent(event);
}

}  // namespace oravel
