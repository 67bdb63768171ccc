/*
 * Runs a whole App over the test services so that tests can open a post's page and follow its
 * counters. The usual path is seedPost(), then openPost(), which reads the post back through
 * PostStore and routes to it, then countSettlesAt() on a stored field. SetUp() and TearDown()
 * mirror each other around the base fixture's.
 */
#include "post_detail_fixture.h"

#include "app/router.h"
#include "app/routes.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_detail_page.h"
#include "platform/backend/document_store_service.h"
#include "test_support.h"

#include <QTimeZone>

namespace oravel::testing {

using core::Value;

void PostDetailTest::SetUp()
{
    ScreenTest::SetUp();
    // The root key, so screens that navigate reach this app's router.
    app_ = std::make_unique<App>(NavigatorKey::root());
    NavigatorKey::root().attach(&app_->router());
    app_->resize(480, 800);
    app_->show();
}

void PostDetailTest::TearDown()
{
    // The key is detached while the router still exists; after app_.reset() it would point at a
    // destroyed one.
    NavigatorKey::root().attach(nullptr);
    app_.reset();
    ScreenTest::TearDown();
}

core::ValueMap PostDetailTest::postFields(const QString& authorId, const QString& body)
{
    const core::ValueMap author{{"id", Value::string(authorId)},
                                {"username", Value::string("watcher")},
                                {"displayName", Value::string("Night Watcher")}};
    // A fixed UTC time keeps the stored timestamp independent of the machine's time zone.
    const QDateTime published(QDate(2026, 11, 1), QTime(10, 0), QTimeZone::utc());
    return {{"author", Value::map(author)},
            {"title", Value::string("Lights over the ridge")},
            {"body", Value::string(body)},
            {"category", Value::string("news")},
            {"status", Value::string("published")},
            {"statusContext", Value::string("")},
            {"views", Value::integer(0)},
            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}};
}

void PostDetailTest::seedPost(const QString& authorId, const QString& body)
{
    services->seed(QStringLiteral("posts/p1"), postFields(authorId, body));
}

AnyPost PostDetailTest::storedPost(const QString& id)
{
    // A missing post is recorded as a failure, yet an empty AnyPost is returned so that the test
    // can go on.
    const auto post = await(PostStore::get(id));
    EXPECT_TRUE(post.has_value());
    return post.value_or(AnyPost{});
}

PostDetailPage* PostDetailTest::openPost(bool translate)
{
    app_->router().open(Routes::post(storedPost(), translate));
    // The cast gives null if routing ended on another kind of page; callers get that null along
    // with the recorded failure.
    auto* page = qobject_cast<PostDetailPage*>(app_->router().currentPage());
    EXPECT_NE(page, nullptr);
    return page;
}

std::optional<qint64> PostDetailTest::integerField(const QString& path, const QString& field)
{
    const auto document = await(services->documents().get(core::ResourcePath::parse(path)));
    if (!document)
        return std::nullopt;
    const Value value = document->fields.value(field);
    // A missing or non-integer field gives nullopt, just like a missing document, so a caller can
    // tell it from a stored 0.
    if (value.kind() != Value::Kind::Integer)
        return std::nullopt;
    return value.toInteger();
}

// Reaching the number once is not enough: with 1 expected, a double increment passes through 1 and
// reads 2 after the pause, which gives false. A missing value counts as 0, so with 0 expected the
// first wait can pass at once and the second reading decides.
bool PostDetailTest::countSettlesAt(const QString& path, const QString& field, qint64 expected)
{
    if (!waitUntil([&] { return integerField(path, field).value_or(0) == expected; }))
        return false;
    QTest::qWait(400);  // increments still under way would land by now
    return integerField(path, field).value_or(0) == expected;
}

}  // namespace oravel::testing
