/*
 * Sets up a running app around one post, p1, with two members, ann and bo, where ann is the post's
 * author. Tests seed responses and replies straight into the backend, sign in as a member, open
 * the post through the router and then look at either the widgets or the stored documents. Lookups
 * that depend on loading block by polling or awaiting, so tests can call them in plain sequence.
 * Member names passed to the helpers must be one of the two, because they index the maps filled in
 * SetUp().
 */
#include "discussion_fixture.h"

#include "app/navigator_key.h"
#include "app/router.h"
#include "app/routes.h"
#include "content/comments/models/comment_writes.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/response_stream.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_detail_page.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/overlay_stack.h"

#include "test_support.h"

#include <QTimeZone>

namespace oravel::testing {

using core::Value;

namespace {

core::ValueMap commentFields(const UserProfileSnippet& author, const QString& body, const QString& status,
                             const QString& context, int minute)
{
    const QDateTime published(QDate(2026, 11, 2), QTime(9, 0).addSecs(minute * 60), QTimeZone::utc());
    return {{"author", Value::map(author.toFields())},
            {"body", Value::string(body)},
            {"postId", Value::string("p1")},
            {"status", Value::string(status)},
            {"statusContext", Value::string(context)},
            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}};
}

}  // namespace

// The base fixture comes first because the services used below belong to it. The router is
// attached to the root navigator key before the app is shown. The closing signOut() makes tests
// start with nobody signed in and no saved profile, whatever the sign-ups left behind.
void DiscussionTest::SetUp()
{
    ScreenTest::SetUp();
    app_ = std::make_unique<App>(NavigatorKey::root());
    NavigatorKey::root().attach(&app_->router());
    app_->resize(480, 800);
    app_->show();
    for (const QString name : {QStringLiteral("ann"), QStringLiteral("bo")}) {
        const QString email = name + QStringLiteral("@example.org");
        const QString uid = services->signUp(email);
        emails_.insert(name, email);
        members_.insert(name, {name, name == QLatin1String("ann") ? QStringLiteral("Ann Watcher") : QStringLiteral("Bo Seer"), uid});
        // The profile document is keyed by the account's uid, the same id that goes into the
        // member's snippet, so authorship and sign-in refer to one identity.
        services->seed(QStringLiteral("userProfiles/") + uid,
                       {{"username", Value::string(name)},
                        {"displayName", Value::string(members_[name].displayName)},
                        {"status", Value::string("active")}});
    }
    const QDateTime published(QDate(2026, 11, 1), QTime(10, 0), QTimeZone::utc());
    // No response count is stored here, so countSettlesAt() reads it as 0 until something writes
    // one.
    services->seed(QStringLiteral("posts/p1"),
                   {{"author", Value::map(members_["ann"].toFields())},
                    {"title", Value::string("Lights over the ridge")},
                    {"body", Value::string("Three silent lights.")},
                    {"category", Value::string("news")},
                    {"status", Value::string("published")},
                    {"statusContext", Value::string("")},
                    {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}});
    signOut();
}

void DiscussionTest::TearDown()
{
    // Detach before destroying the app, or the root key would be left pointing at a router that no
    // longer exists.
    NavigatorKey::root().attach(nullptr);
    app_.reset();
    ScreenTest::TearDown();
}

// Signing in to the account and saving the profile are separate steps, and signOut() undoes both.
// The profile repeats what SetUp() seeded for the member, so the saved copy and the stored
// document agree.
void DiscussionTest::signInAs(const QString& name)
{
    await(services->accounts().signIn(emails_[name], QStringLiteral("Str0ng-enough!")));
    UserProfile profile;
    profile.id = members_[name].id;
    profile.username = members_[name].username;
    profile.displayName = members_[name].displayName;
    profile.status = QStringLiteral("active");
    UserProfilePreferences::saveToPreferences(profile);
}

void DiscussionTest::signOut()
{
    if (services->accounts().currentUser())
        await(services->accounts().signOut());
    UserProfilePreferences::reset();
}

// The minute comes from the id's hash and lies between 0 and 49, so publication order does not
// follow the order of the calls, and two ids may share a minute. Tests should find a comment by
// its content, not its position.
void DiscussionTest::seedResponse(const QString& id, const QString& authorName, const QString& body,
                                  const QString& status, const QString& context)
{
    services->seed(QStringLiteral("posts/p1/responses/") + id,
                   commentFields(members_[authorName], body, status, context, int(qHash(id) % 50)));
}

void DiscussionTest::seedReply(const QString& responseId, const QString& id, const QString& authorName,
                               const QString& body, const QString& status, const QString& context)
{
    core::ValueMap fields = commentFields(members_[authorName], body, status, context, int(qHash(id) % 50));
    // The parent is recorded in the document as well as in its path, and both must name the same
    // response.
    fields.insert(QStringLiteral("responseId"), Value::string(responseId));
    services->seed(QStringLiteral("posts/p1/responses/%1/replies/%2").arg(responseId, id), fields);
}

std::optional<core::ValueMap> DiscussionTest::document(const QString& path)
{
    const auto found = await(services->documents().get(core::ResourcePath::parse(path)));
    if (!found)
        return std::nullopt;
    return found->fields;
}

// An empty result may mean that the document does not exist, so it cannot by itself prove that a
// field was cleared.
QString DiscussionTest::textField(const QString& path, const QString& field)
{
    const auto fields = document(path);
    return fields ? fields->value(field).toString() : QString();
}

Response DiscussionTest::storedResponse(const QString& id)
{
    const auto fields = document(QStringLiteral("posts/p1/responses/") + id);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. A missing document marks the test as failed and parsing goes on with an empty map.
    EXPECT_TRUE(fields.has_value());
    return Response::fromJson(id, fields.value_or(core::ValueMap{}));
}

Reply DiscussionTest::storedReply(const QString& responseId, const QString& id)
{
    const auto fields = document(QStringLiteral("posts/p1/responses/%1/replies/%2").arg(responseId, id));
    EXPECT_TRUE(fields.has_value());
    return Reply::fromJson(id, fields.value_or(core::ValueMap{}));
}

// Waits for the expected value, then checks that it stays. With 1 expected, a count that is raised
// twice may pass through 1, but it reads 2 after the pause and the result is false. A missing
// document, a missing field or a non-integer counts as 0, so expecting 0 also holds before
// anything is written.
bool DiscussionTest::countSettlesAt(const QString& path, const QString& field, qint64 expected)
{
    const auto count = [&] {
        const auto fields = document(path);
        const Value value = fields ? fields->value(field) : Value();
        return value.kind() == Value::Kind::Integer ? value.toInteger() : 0;
    };
    if (!waitUntil([&] { return count() == expected; }))
        return false;
    QTest::qWait(400);  // increments still under way would land by now
    return count() == expected;
}

// Goes through the router as the app does. The checks are not fatal, so after a failure the
// returned page may be null.
PostDetailPage* DiscussionTest::openPost()
{
    const auto post = await(PostStore::get(QStringLiteral("p1")));
    EXPECT_TRUE(post.has_value());
    app_->router().open(Routes::post(post.value_or(AnyPost{}), false));
    auto* page = qobject_cast<PostDetailPage*>(app_->router().currentPage());
    EXPECT_NE(page, nullptr);
    return page;
}

// Looks only at the topmost overlay, so one covered by another is not found. Returns null if no
// match appears within three seconds.
QWidget* DiscussionTest::overlayNamed(const QString& name)
{
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            OverlayLayer* top = OverlayStack::of(app_.get()).top();
            found = top && top->content() && top->content()->objectName() == name ? top->content() : nullptr;
            return found != nullptr;
        },
        3000);
    return found;
}

// Reads the current bar without waiting; an empty string means that no bar is shown.
QString DiscussionTest::shownBar() const
{
    MessageBar* bar = MessageBars::of(app_.get()).current();
    return bar ? bar->text() : QString();
}

// On timeout this returns the items last seen, so callers should check the size before indexing. A
// count of 0 matches at once while the stream is still null, and so does not show that loading has
// finished.
QList<CommentItem*> DiscussionTest::responseItems(PostDetailPage* page, int count)
{
    QList<CommentItem*> items;
    waitUntil([&] {
        CommentStream* stream = page->responses()->stream();
        items = stream ? stream->commentItems() : QList<CommentItem*>{};
        return items.size() == count;
    });
    return items;
}

}  // namespace oravel::testing
