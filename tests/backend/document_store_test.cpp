/*
 * Checks the rules of the document store by committing writes and reading the documents back:
 * value kinds, masks, preconditions, increments, limits, the order and atomicity of a commit, and
 * what remains after reopening. Rules with many variants are tables of cases, each run by one
 * parameterised test on a fresh fixture. A case carries a function that builds its write, which
 * the test calls after it has put the starting document in place. Refusals are read as status
 * codes through statusOf and followed by a check that nothing was stored.
 */
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::StatusCode;
using core::Value;
using core::ValueMap;
using core::Write;

// Holds values that a careless encoding would change: the smallest 64-bit integer, a double
// without a fraction, NaN, microseconds, a text with a character outside the basic plane and a
// NUL, and empty containers. The byte array is given its length because it begins with a zero
// byte, where a plain C string would end. Comparing two of these maps relies on Value treating NaN
// as equal to NaN.
ValueMap everyKind() {
  return {
      {"null", Value::null()},
      {"flag", Value::boolean(true)},
      {"count", Value::integer(std::numeric_limits<qint64>::min())},
      {"three", Value::real(3.0)},
      {"nan", Value::real(std::nan(""))},
      {"when", Value::timestamp(*core::Timestamp::parse("2024-02-29T23:59:59.999999Z"))},
      {"text", Value::string(QStringLiteral("Mañana 👽 \u0000 end"))},
      {"blob", Value::bytes(QByteArray("\x00\x01\xff", 3))},
      {"ref", Value::reference("projects/p/databases/(default)/documents/posts/a")},
      {"where", Value::geoPoint(-33.86, 151.21)},
      {"list", Value::array({Value::integer(1), Value::map({{"k", Value::string("v")}}), Value::array({})})},
      {"author", Value::map({{"id", Value::string("u1")}, {"nested", Value::map({{"deep", Value::boolean(false)}})}})},
      {"empty", Value::map({})},
  };
}

TEST_F(StoreTest, EveryValueKindRoundTripsExactly) {
  store_->commit({Write::set(path("posts/p1/responses/r1/replies/x1"), everyKind())});
  const auto doc = store_->get(path("posts/p1/responses/r1/replies/x1"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->fields, everyKind());
  // The kind is asked for separately, since 3.0 could come back as the integer 3.
  EXPECT_EQ(doc->fields.value("three").kind(), Value::Kind::Double);
  // The first write of a document sets both times to the same moment.
  EXPECT_EQ(doc->createTime, doc->updateTime);
  EXPECT_FALSE(store_->get(path("posts/p1")));  // ancestors need not exist
}

TEST_F(StoreTest, AddChoosesATwentyCharacterId) {
  const auto a = store_->add(path("posts"), {{"title", Value::string("a")}});
  const auto b = store_->add(path("posts"), {{"title", Value::string("b")}});
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{20}$").match(a.id()).hasMatch()) << a.id().toStdString();
  EXPECT_NE(a.id(), b.id());
  // The temporary byte array lives until the end of the whole expression, so the pointer stays
  // valid while fieldsOf runs.
  EXPECT_EQ(fieldsOf(("posts/" + a.id()).toUtf8().constData()).value("title"), Value::string("a"));
}

struct WriteCase {
  const char* name;
  std::function<Write()> write;
  ValueMap expected;
};

class WriteSemantics : public StoreTest, public ::testing::WithParamInterface<WriteCase> {};

// Each write applies to {a: 1, m: {x: 1, y: 2}, keep: "k"}.
TEST_P(WriteSemantics, GivesTheExpectedFields) {
  store_->commit({Write::set(path("docs/d"), {{"a", Value::integer(1)},
                                              {"m", Value::map({{"x", Value::integer(1)}, {"y", Value::integer(2)}})},
                                              {"keep", Value::string("k")}})});
  store_->commit({GetParam().write()});
  EXPECT_EQ(fieldsOf("docs/d"), GetParam().expected);
}

// A merge goes down into maps and a path update replaces what stands at its path. Merging m with x
// = 9 keeps y at 2, while updating m with a map that holds only z drops both x and y.
INSTANTIATE_TEST_SUITE_P(
    Writes, WriteSemantics,
    ::testing::Values(
        WriteCase{"set_replaces", [] { return Write::set(core::ResourcePath::parse("docs/d"), {{"b", Value::integer(2)}}); },
                  {{"b", Value::integer(2)}}},
        WriteCase{"merge_keeps_other_fields",
                  [] { return Write::merge(core::ResourcePath::parse("docs/d"), {{"m", Value::map({{"x", Value::integer(9)}})}}); },
                  {{"a", Value::integer(1)},
                   {"m", Value::map({{"x", Value::integer(9)}, {"y", Value::integer(2)}})},
                   {"keep", Value::string("k")}}},
        WriteCase{"update_dotted_path",
                  [] { return Write::update(core::ResourcePath::parse("docs/d"), {{core::FieldPath::parse("m.y"), Value::string("s")}}); },
                  {{"a", Value::integer(1)},
                   {"m", Value::map({{"x", Value::integer(1)}, {"y", Value::string("s")}})},
                   {"keep", Value::string("k")}}},
        WriteCase{"masked_field_absent_from_body_is_removed",
                  [] {
                    Write w = Write::set(core::ResourcePath::parse("docs/d"), {{"a", Value::integer(5)}});
                    // The mask names three paths but the body has a value for a alone. So a
                    // becomes 5, keep and m.x are removed, and m.y stays 2 because no mask path
                    // covers it.
                    w.updateMask = QList<core::FieldPath>{core::FieldPath::parse("a"), core::FieldPath::parse("keep"),
                                                          core::FieldPath::parse("m.x")};
                    return w;
                  },
                  {{"a", Value::integer(5)}, {"m", Value::map({{"y", Value::integer(2)}})}}},
        WriteCase{"update_with_map_replaces_the_map",
                  [] { return Write::update(core::ResourcePath::parse("docs/d"), {{core::FieldPath::parse("m"), Value::map({{"z", Value::null()}})}}); },
                  {{"a", Value::integer(1)}, {"m", Value::map({{"z", Value::null()}})}, {"keep", Value::string("k")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, FieldsOutsideTheMaskAreRefused) {
  // Field a is covered by the mask and b is not. The write is refused as a whole, so a is not
  // stored either.
  Write w = Write::set(path("docs/d"), {{"a", Value::integer(1)}, {"b", Value::integer(2)}});
  w.updateMask = QList<core::FieldPath>{field("a")};
  EXPECT_EQ(statusOf([&] { store_->commit({w}); }), StatusCode::InvalidArgument);
  EXPECT_FALSE(store_->get(path("docs/d")));
}

struct PreconditionCase {
  const char* name;
  bool exists;  // whether docs/d exists before the write
  std::function<Write()> write;
  StatusCode expected;
};

class Preconditions : public StoreTest, public ::testing::WithParamInterface<PreconditionCase> {};

TEST_P(Preconditions, DecideWhetherTheWriteApplies) {
  if (GetParam().exists) store_->commit({Write::set(path("docs/d"), {{"v", Value::integer(1)}})});
  // Taken before the write so that a refused write can be shown to have left things alone: the
  // document is still missing, or it still has its old update time.
  const auto before = store_->get(path("docs/d"));
  EXPECT_EQ(statusOf([&] { store_->commit({GetParam().write()}); }), GetParam().expected);
  if (GetParam().expected != StatusCode::Ok) {
    const auto after = store_->get(path("docs/d"));
    EXPECT_EQ(after.has_value(), before.has_value());
    if (after) EXPECT_EQ(after->updateTime, before->updateTime);
  }
}

// Takes the write by value and hands back the changed copy, so it can wrap a freshly built write
// inside a case.
Write withExists(Write w, bool exists) {
  w.precondition.exists = exists;
  return w;
}

const auto kDoc = core::ResourcePath::parse("docs/d");

// The codes tell the cases apart: creating over an existing document gives AlreadyExists, updating
// a missing one NotFound, and a wrong update time FailedPrecondition. Deleting a missing document
// succeeds unless the write asks for it to exist.
INSTANTIATE_TEST_SUITE_P(
    Writes, Preconditions,
    ::testing::Values(
        PreconditionCase{"create_new", false, [] { return Write::create(kDoc, {}); }, StatusCode::Ok},
        PreconditionCase{"create_existing", true, [] { return Write::create(kDoc, {}); }, StatusCode::AlreadyExists},
        PreconditionCase{"update_missing", false, [] { return Write::update(kDoc, {{core::FieldPath::parse("v"), Value::integer(2)}}); },
                         StatusCode::NotFound},
        PreconditionCase{"update_existing", true, [] { return Write::update(kDoc, {{core::FieldPath::parse("v"), Value::integer(2)}}); },
                         StatusCode::Ok},
        PreconditionCase{"delete_missing_must_exist", false, [] { return withExists(Write::remove(kDoc), true); },
                         StatusCode::NotFound},
        PreconditionCase{"delete_missing_plain", false, [] { return Write::remove(kDoc); }, StatusCode::Ok},
        PreconditionCase{"stale_update_time", true,
                         [] {
                           Write w = Write::set(kDoc, {});
                           // A time that the document, written a moment earlier, cannot have.
                           w.precondition.updateTime = core::Timestamp::fromMicros(1);
                           return w;
                         },
                         StatusCode::FailedPrecondition}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty stored means that the field is absent before the increment, which is a different case
// from a stored value that is not a number.
struct IncrementCase {
  const char* name;
  std::optional<Value> stored;
  Value operand;
  Value expected;
};

class Increments : public StoreTest, public ::testing::WithParamInterface<IncrementCase> {};

TEST_P(Increments, FollowTheNumberRules) {
  ValueMap initial{{"other", Value::string("x")}};
  if (GetParam().stored) initial.insert("n", *GetParam().stored);
  store_->commit({Write::set(path("docs/d"), initial)});
  // The increment travels as a field value inside a merge. It has to be turned into a transform:
  // the stored field gets the sum, and the same sum comes back in transformResults.
  const auto result = store_->commit({Write::merge(path("docs/d"), {{"n", Value::increment(GetParam().operand)}})});
  const Value stored = fieldsOf("docs/d").value("n");
  EXPECT_EQ(stored, GetParam().expected);
  // Compared as well as the value, because the rules also fix whether the sum is an integer or a
  // double.
  EXPECT_EQ(stored.kind(), GetParam().expected.kind());
  EXPECT_EQ(result.writeResults.first().transformResults, QList<Value>{GetParam().expected});
  EXPECT_EQ(fieldsOf("docs/d").value("other"), Value::string("x"));
}

// A missing field or a text counts as no number, so the operand is stored as it is: "7" and 3 give
// 3, not 10. As soon as one side is a double the sum is a double. Integer sums stop at the largest
// value and do not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Writes, Increments,
    ::testing::Values(IncrementCase{"missing_takes_operand", std::nullopt, Value::integer(3), Value::integer(3)},
                      IncrementCase{"text_takes_operand", Value::string("7"), Value::integer(3), Value::integer(3)},
                      IncrementCase{"int_plus_int", Value::integer(40), Value::integer(2), Value::integer(42)},
                      IncrementCase{"int_plus_negative", Value::integer(1), Value::integer(-1), Value::integer(0)},
                      IncrementCase{"int_plus_double", Value::integer(1), Value::real(0.5), Value::real(1.5)},
                      IncrementCase{"double_plus_int", Value::real(2.0), Value::integer(1), Value::real(3.0)},
                      IncrementCase{"saturates", Value::integer(std::numeric_limits<qint64>::max()), Value::integer(1),
                                    Value::integer(std::numeric_limits<qint64>::max())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AFailingWriteLeavesNothingOfTheCommit) {
  store_->commit({Write::set(path("usernames/ann"), {{"userid", Value::string("u1")}})});
  const qint64 sequence = store_->changes().current();
  // The first two writes could be applied on their own; the third fails because usernames/ann
  // exists. The user profile and the counter shard must then be absent too, and the sequence must
  // not have moved.
  const auto status = statusOf([&] {
    store_->commit({Write::set(path("userProfiles/u2"), {{"username", Value::string("Ann")}}),
                    Write::merge(path("posts/p/_counter_shards_/s"), {{"views", Value::increment(Value::integer(1))}}),
                    Write::create(path("usernames/ann"), {{"userid", Value::string("u2")}})});
  });
  EXPECT_EQ(status, StatusCode::AlreadyExists);
  EXPECT_FALSE(store_->get(path("userProfiles/u2")));
  EXPECT_FALSE(store_->get(path("posts/p/_counter_shards_/s")));
  EXPECT_EQ(fieldsOf("usernames/ann").value("userid"), Value::string("u1"));
  EXPECT_EQ(store_->changes().current(), sequence);
}

TEST_F(StoreTest, WritesOfOneCommitApplyInOrder) {
  // The update needs an existing document and finds the one that the create just before it made.
  // In the opposite order the commit would fail with NotFound.
  const auto result = store_->commit({Write::create(path("usernames/bo"), {{"userid", Value::string("u3")}}),
                                      Write::update(path("usernames/bo"), {{field("claimed"), Value::boolean(true)}}),
                                      Write::merge(path("usernames/bo"), {{"n", Value::increment(Value::integer(1))}})});
  EXPECT_EQ(fieldsOf("usernames/bo"), (ValueMap{{"userid", Value::string("u3")},
                                                {"claimed", Value::boolean(true)},
                                                {"n", Value::integer(1)}}));
  EXPECT_EQ(result.writeResults.size(), 3);
}

TEST_F(StoreTest, OversizedAndTooDeepDocumentsAreRefused) {
  // The text alone fills the whole limit, so with its field name the document goes beyond it.
  const ValueMap big{{"body", Value::string(QString(DocumentStore::kMaxDocumentBytes, u'x'))}};
  EXPECT_EQ(statusOf([&] { store_->commit({Write::set(path("docs/big"), big)}); }), StatusCode::InvalidArgument);
  Value deep = Value::integer(1);
  // Wraps the integer in 21 maps, one inside the other, below the field x.
  for (int i = 0; i < 21; ++i) deep = Value::map({{"a", deep}});
  EXPECT_EQ(statusOf([&] { store_->commit({Write::set(path("docs/deep"), {{"x", deep}})}); }), StatusCode::InvalidArgument);
  EXPECT_FALSE(store_->get(path("docs/big")));
  EXPECT_FALSE(store_->get(path("docs/deep")));
}

TEST_F(StoreTest, DataAndSequenceSurviveReopening) {
  store_->commit({Write::set(path("posts/a"), {{"n", Value::integer(1)}})});
  const qint64 sequence = store_->changes().current();
  // A second store on the same folder is refused while the first is open.
  EXPECT_EQ(statusOf([&] { DocumentStore other({dir_.path()}); }), StatusCode::Unavailable);
  // The old store must be closed first. make_unique builds the new one before the assignment lets
  // go of the old one, so without this line the folder would still be in use and opening it would
  // fail as above.
  store_.reset();
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{dir_.path()});
  EXPECT_EQ(fieldsOf("posts/a").value("n"), Value::integer(1));
  EXPECT_EQ(store_->changes().current(), sequence);
}

TEST_F(StoreTest, CheckpointsMoveCommitsIntoTheDatabaseWhileOpen) {
  // A statement left open across COMMIT would pin the WAL forever; the
  // database file would then stay empty however much is written.
  const ValueMap fields{{"body", Value::string(QString(2000, u'x'))}};
  // 60 commits of 50 documents with 2000 characters each make about 6 MB of text. That is well
  // above the 1 MiB which the main database file must pass while the store is still open.
  for (int batch = 0; batch < 60; ++batch) {
    QList<Write> writes;
    for (int i = 0; i < 50; ++i) writes.append(Write::set(path("posts").child(QStringLiteral("p%1-%2").arg(batch).arg(i)), fields));
    store_->commit(writes);
  }
  EXPECT_GT(QFileInfo(dir_.filePath("documents.sqlite")).size(), 1 << 20);
}

}  // namespace
}  // namespace oravel::backend::testing
