/*
 * Checks what the document store client promises its callers: exact values, whole commits, queries
 * and typed errors. Each test writes through store_ and reads back through it, so values pass
 * through the protocol both ways. Paths and top-level collection names go through the fixture's
 * path() and collection(), which keep tests apart on a shared server. Refusals arrive as
 * ClientError, and the tests compare its code.
 */
#include "backend_fixture.h"

#include "platform/backend/client_error.h"
#include "test_support.h"

using namespace oravel;
using namespace oravel::core;
using oravel::testing::await;

namespace {

class DocumentStoreContract : public oravel::testing::BackendFixture {};

ValueMap everyKind()
{
    // The values are those a careless encoding would change: an integer past 2^53, a real number
    // without a fraction, a time with microseconds, text outside the basic plane, and maps and
    // arrays inside each other down to an empty array.
    return {
        {"null", Value::null()},
        {"flag", Value::boolean(true)},
        {"count", Value::integer(9007199254740993LL)},  // beyond a double's exact range
        {"three", Value::real(3.0)},
        {"when", Value::timestamp(Timestamp::fromMicros(1714557600123456LL))},
        {"text", Value::string(QStringLiteral("é 中文 🛸 [51.5, -0.12] @tag"))},
        {"nested", Value::map({{"id", Value::string("u1")}, {"deeper", Value::map({{"n", Value::integer(-1)}})}})},
        {"list", Value::array({Value::integer(1), Value::real(1.5), Value::string("x"), Value::map({{"k", Value::array({})}})})},
    };
}

TEST_F(DocumentStoreContract, TypedValuesRoundTripExactly)
{
    const ResourcePath doc = path("posts/typed");
    await(store_->set(doc, everyKind()));
    const auto read = await(store_->get(doc));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->fields, everyKind());
    EXPECT_EQ(read->id(), QStringLiteral("typed"));
    // In JSON 3.0 may be written as 3, so the kind is checked by itself to show that it did not
    // come back as an integer.
    EXPECT_EQ(read->fields.value("three").kind(), Value::Kind::Double);
    // The time ends in .123456 seconds, which gives 123 milliseconds; the local time zone does not
    // alter that part.
    EXPECT_EQ(read->fields.value("when").toTimestamp().toDateTime().toLocalTime().time().msec(), 123);
}

TEST_F(DocumentStoreContract, MissingDocumentReadsAsAbsent)
{
    EXPECT_FALSE(await(store_->get(path("posts/none"))).has_value());
}

TEST_F(DocumentStoreContract, AddChoosesATwentyCharacterId)
{
    // The id is chosen during the call and returned, and it is the one way to find the new
    // document again.
    const QString id = await(store_->add(path("posts"), {{"title", Value::string("t")}}));
    EXPECT_EQ(id.size(), 20);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{20}$")).match(id).hasMatch());
    const auto read = await(store_->get(path("posts/" + id)));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->fields.value("title"), Value::string("t"));
}

TEST_F(DocumentStoreContract, MergeKeepsOtherFieldsAndAppliesIncrements)
{
    const ResourcePath doc = path("posts/p");
    await(store_->set(doc, {{"title", Value::string("a")}, {"views", Value::integer(2)}}));
    // The merge names status and views, so title must survive. The increment works on the stored
    // number: 2 + 1 gives 3.
    await(store_->merge(doc, {{"status", Value::string("published")}, {"views", Value::increment(Value::integer(1))}}));
    const auto read = await(store_->get(doc));
    EXPECT_EQ(read->fields.value("title"), Value::string("a"));
    EXPECT_EQ(read->fields.value("status"), Value::string("published"));
    EXPECT_EQ(read->fields.value("views"), Value::integer(3));

    // Merging creates a missing document, and an increment of a missing field counts from zero.
    // The result stays a real number.
    await(store_->merge(path("posts/fresh"), {{"views", Value::increment(Value::real(0.5))}}));
    EXPECT_EQ(await(store_->get(path("posts/fresh")))->fields.value("views"), Value::real(0.5));
}

TEST_F(DocumentStoreContract, UpdateChangesNamedNestedFieldsOfExistingDocumentsOnly)
{
    const ResourcePath doc = path("userProfiles/u1");
    await(store_->set(doc, {{"progress", Value::map({{"a", Value::real(0.5)}, {"b", Value::real(1.0)}})}}));
    // The dotted path reaches one key inside the map. Writing progress as a whole map would have
    // dropped b.
    await(store_->update(doc, {{FieldPath::parse("progress.a"), Value::real(0.75)}}));
    const auto progress = await(store_->get(doc))->fields.value("progress").toMap();
    EXPECT_EQ(progress.value("a"), Value::real(0.75));
    EXPECT_EQ(progress.value("b"), Value::real(1.0));

    try {
        await(store_->update(path("userProfiles/nobody"), {{FieldPath::parse("x"), Value::integer(1)}}));
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below cannot swallow it.
        FAIL() << "updating a missing document must fail";
    } catch (const ClientError& error) {
        EXPECT_EQ(error.code(), ClientError::Code::NotFound);
    }
    // The refused update must not have created the document on its way, as a merge would.
    EXPECT_FALSE(await(store_->get(path("userProfiles/nobody"))).has_value());
}

TEST_F(DocumentStoreContract, RemoveDeletesTheDocument)
{
    await(store_->set(path("posts/gone"), {{"a", Value::integer(1)}}));
    await(store_->remove(path("posts/gone")));
    EXPECT_FALSE(await(store_->get(path("posts/gone"))).has_value());
}

TEST_F(DocumentStoreContract, CommitIsAllOrNothing)
{
    await(store_->set(path("usernames/taken"), {{"userid", Value::string("someone")}}));
    // The first write is valid by itself and the second is not, since the name is taken. The
    // profile's absence afterwards therefore shows that the whole commit was dropped, and not just
    // the failing write.
    QList<Write> writes{Write::set(path("userProfiles/me"), {{"username", Value::string("taken")}}),
                        Write::create(path("usernames/taken"), {{"userid", Value::string("me")}})};
    try {
        await(store_->commit(writes));
        FAIL() << "creating an existing document must fail the commit";
    } catch (const ClientError& error) {
        EXPECT_EQ(error.code(), ClientError::Code::AlreadyExists);
    }
    EXPECT_FALSE(await(store_->get(path("userProfiles/me"))).has_value());
    // The earlier holder keeps the name.
    EXPECT_EQ(await(store_->get(path("usernames/taken")))->fields.value("userid"), Value::string("someone"));

    // The same pair with a free name goes through, so the refusal above was due to the taken name
    // and not to the form of the commit.
    QList<Write> fresh{Write::set(path("userProfiles/me"), {{"username", Value::string("free")}}),
                       Write::create(path("usernames/free"), {{"userid", Value::string("me")}})};
    await(store_->commit(fresh));
    EXPECT_TRUE(await(store_->get(path("usernames/free"))).has_value());
}

TEST_F(DocumentStoreContract, QueriesFilterOrderLimitAndCount)
{
    // Makes p0 to p4, one second apart. p2 is hidden; p1 and p3 belong to author a, and p0, p2 and
    // p4 to author b.
    for (int i = 0; i < 5; ++i) {
        await(store_->set(path(QStringLiteral("posts/p%1").arg(i)),
                          {{"status", Value::string(i == 2 ? "hidden" : "published")},
                           {"author", Value::map({{"id", Value::string(i % 2 ? "a" : "b")}})},
                           {"datePublished", Value::timestamp(Timestamp::fromMicros(1000000LL * i))}}));
    }
    // This one matches the status filter but lacks the field the query sorts by.
    await(store_->set(path("posts/undated"), {{"status", Value::string("published")}}));

    Query query;
    query.collectionId = collection("posts");
    query.filters = {{FieldPath::parse("status"), Query::Operator::Equal, Value::string("published")}};
    query.orderBy = {{FieldPath::parse("datePublished"), Query::Direction::Descending}};
    // Four dated posts are published: p4, p3, p1 and p0. The limit cuts off the oldest.
    query.limit = 3;
    QStringList ids;
    for (const auto& doc : await(store_->query(query)))
        ids << doc.id();
    EXPECT_EQ(ids, (QStringList{"p4", "p3", "p1"}));  // newest first; the undated one is left out

    Query mine;
    mine.collectionId = collection("posts");
    // Both filters must match, and the first reaches into the author map by its dotted path.
    mine.filters = {{FieldPath::parse("author.id"), Query::Operator::Equal, Value::string("b")},
                    {FieldPath::parse("status"), Query::Operator::Equal, Value::string("published")}};
    EXPECT_EQ(await(store_->count(mine)), 2);  // p0 and p4; p2 is hidden
}

TEST_F(DocumentStoreContract, SubCollectionQueriesStayUnderTheirParent)
{
    await(store_->set(path("posts/a/responses/r1"), {{"n", Value::integer(1)}}));
    await(store_->set(path("posts/b/responses/r2"), {{"n", Value::integer(2)}}));
    Query query;
    // The parent path already carries the test's prefix, so the collection below it is named
    // plainly.
    query.parent = path("posts/a");
    query.collectionId = QStringLiteral("responses");
    const auto docs = await(store_->query(query));
    // Two documents sit in collections of the same name under different posts, and one may be
    // found. The test has to stop here otherwise, as first() needs a list that is not empty.
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs.first().id(), QStringLiteral("r1"));
}

TEST_F(DocumentStoreContract, ServerErrorsArriveAsTypedErrors)
{
    Query bad;
    bad.collectionId = collection("posts");
    // Each condition is valid alone; it is the pair of inequalities on different fields that the
    // server refuses.
    bad.filters = {{FieldPath::parse("a"), Query::Operator::GreaterThan, Value::integer(1)},
                   {FieldPath::parse("b"), Query::Operator::LessThan, Value::integer(1)}};
    try {
        await(store_->query(bad));
        FAIL() << "inequalities on two fields must be refused";
    } catch (const ClientError& error) {
        EXPECT_EQ(error.code(), ClientError::Code::InvalidArgument);
        EXPECT_FALSE(error.isOffline());  // the server answered, with a refusal
    }
}

TEST_F(DocumentStoreContract, AnUnreachableBackendIsUnavailable)
{
    // A connection of its own, so that the fixture's working one is left alone. It points at a
    // local port where no server is expected.
    BackendConnection nowhere;
    nowhere.connectTo(BackendEndpoints::forLocalServer(QStringLiteral("127.0.0.1:1"), BackendEndpoints::Mode::Emulator,
                                                       QStringLiteral("oravel")));
    DocumentStoreService store(nowhere);
    try {
        // The path needs no prefix, because the request never reaches a store.
        await(store.get(ResourcePath::parse("posts/x")));
        FAIL() << "nothing listens there";
    } catch (const ClientError& error) {
        // A backend that cannot be reached differs from one that refuses: the error counts as
        // offline, and its short name speaks of the network.
        EXPECT_EQ(error.code(), ClientError::Code::Unavailable);
        EXPECT_TRUE(error.isOffline());
        EXPECT_EQ(error.codeName(), QStringLiteral("network-request-failed"));
    }
}

}  // namespace
