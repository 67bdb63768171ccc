/*
 * Checks which documents the store's queries match, in what order they come back and, in several
 * tests, that counting agrees with listing. Tests write documents through the fixture's store,
 * build a core::Query by hand and compare the returned ids as a list, so an expected list fixes
 * both selection and order. The filter cases share one table, and the same six documents are
 * written afresh before each of them.
 */
#include <cmath>

#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Query;
using core::StatusCode;
using core::Value;
using core::ValueMap;
using core::Write;
using Op = core::Query::Operator;

class QueryTest : public StoreTest {
 protected:
  void put(const QString& id, ValueMap fields) {
    store_->commit({Write::set(path("things").child(id), std::move(fields))});
  }
  Query things() {
    Query q;
    q.collectionId = "things";
    return q;
  }
  QStringList ids(const Query& q) {
    QStringList out;
    for (const auto& d : store_->runQuery(q)) out.append(d.id());
    return out;
  }
};

TEST_F(QueryTest, MixedKindsSortInStoreOrderAndMissingFieldsAreLeftOut) {
  // The documents go in unsorted, so insertion order cannot pass for the store order.
  put("map", {{"x", Value::map({{"a", Value::integer(1)}})}});
  put("str", {{"x", Value::string("b")}});
  put("int2", {{"x", Value::integer(2)}});
  put("dbl15", {{"x", Value::real(1.5)}});
  put("null", {{"x", Value::null()}});
  put("time", {{"x", Value::timestamp(core::Timestamp::fromMicros(5))}});
  put("nan", {{"x", Value::real(std::nan(""))}});
  put("false", {{"x", Value::boolean(false)}});
  put("arr", {{"x", Value::array({})}});
  put("bytes", {{"x", Value::bytes("a")}});
  put("missing", {{"y", Value::integer(1)}});
  Query q = things();
  q.orderBy = {{field("x"), Query::Direction::Ascending}};
  // Kinds sort before values do. Integers and reals form one kind and compare by value, so 1.5
  // comes before 2, and NaN comes before both. The document without x is absent in either
  // direction, which makes the count ten although eleven were written.
  const QStringList expected{"null", "false", "nan", "dbl15", "int2", "time", "str", "bytes", "arr", "map"};
  EXPECT_EQ(ids(q), expected);
  q.orderBy[0].direction = Query::Direction::Descending;
  QStringList reversed = expected;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(ids(q), reversed);
  EXPECT_EQ(store_->count(q), expected.size());
}

// The name becomes the suffix of the generated test name, so it must be unique and free of spaces
// and hyphens.
struct FilterCase {
  const char* name;
  Op op;
  Value value;
  QStringList expected;  // ids in ascending order of x
};

class Filters : public QueryTest, public ::testing::WithParamInterface<FilterCase> {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    put("a", {{"x", Value::integer(1)}, {"tags", Value::array({Value::string("ufo"), Value::string("night")})}});
    put("b", {{"x", Value::real(2.5)}, {"tags", Value::array({Value::string("day")})}});
    put("c", {{"x", Value::integer(3)}});
    // This x is the text "3", not the number. It must stay out of numeric ranges, yet it differs
    // from 3 and so passes NotEqual.
    put("d", {{"x", Value::string("3")}});
    put("e", {{"x", Value::null()}});
    put("f", {{"y", Value::integer(2)}});  // no x at all
  }
};

TEST_P(Filters, MatchTheRightDocuments) {
  Query q = things();
  q.filters = {{field(GetParam().op == Op::ArrayContains || GetParam().op == Op::ArrayContainsAny ? "tags" : "x"),
                GetParam().op, GetParam().value}};
  EXPECT_EQ(ids(q), GetParam().expected);
  EXPECT_EQ(store_->count(q), GetParam().expected.size());
}

// A range stays within the kind of its operand: above 1 come 2.5 and 3, but not the text "3".
// Equality crosses integer and real, so 3.0 finds the integer 3. NotEqual 3 drops both the null of
// e and the absent x of f.
INSTANTIATE_TEST_SUITE_P(
    Queries, Filters,
    ::testing::Values(
        FilterCase{"equal_int_matches_double", Op::Equal, Value::real(3.0), {"c"}},
        FilterCase{"equal_null", Op::Equal, Value::null(), {"e"}},
        FilterCase{"greater_than_stays_with_numbers", Op::GreaterThan, Value::integer(1), {"b", "c"}},
        FilterCase{"less_or_equal", Op::LessThanOrEqual, Value::real(2.5), {"a", "b"}},
        FilterCase{"string_range", Op::GreaterThanOrEqual, Value::string(""), {"d"}},
        FilterCase{"not_equal_leaves_out_missing_and_null", Op::NotEqual, Value::integer(3), {"a", "b", "d"}},
        FilterCase{"in", Op::In, Value::array({Value::integer(1), Value::string("3")}), {"a", "d"}},
        FilterCase{"not_in", Op::NotIn, Value::array({Value::integer(1)}), {"b", "c", "d"}},
        FilterCase{"array_contains", Op::ArrayContains, Value::string("ufo"), {"a"}},
        FilterCase{"array_contains_any", Op::ArrayContainsAny, Value::array({Value::string("day"), Value::string("ufo")}),
                   {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, EqualityPlusTwoOrderingsWithLimit) {
  // The LL suffix makes the product 64 bits wide; as a plain int it would overflow from minute 36
  // on.
  const auto at = [](int minute) { return Value::timestamp(core::Timestamp::fromMicros(minute * 60'000'000LL)); };
  put("p1", {{"author", Value::map({{"id", Value::string("u1")}})}, {"status", Value::string("published")}, {"datePublished", at(1)}});
  put("p2", {{"author", Value::map({{"id", Value::string("u1")}})}, {"status", Value::string("hidden")}, {"datePublished", at(5)}});
  put("p3", {{"author", Value::map({{"id", Value::string("u1")}})}, {"status", Value::string("published")}, {"datePublished", at(3)}});
  put("p4", {{"author", Value::map({{"id", Value::string("u1")}})}, {"status", Value::string("deleted")}, {"datePublished", at(9)}});
  put("p5", {{"author", Value::map({{"id", Value::string("u2")}})}, {"status", Value::string("published")}, {"datePublished", at(7)}});
  put("p6", {{"author", Value::map({{"id", Value::string("u1")}})}, {"status", Value::string("published")}});  // undated

  Query mine = things();
  mine.filters = {{field("author.id"), Op::Equal, Value::string("u1")}, {field("status"), Op::NotEqual, Value::string("deleted")}};
  mine.orderBy = {{field("status"), Query::Direction::Descending}, {field("datePublished"), Query::Direction::Descending}};
  // p4 is deleted, p5 has another author and p6 has no date to sort by. Of the rest, status
  // decides first: "published" sorts above "hidden", so p2 comes last despite the latest date.
  EXPECT_EQ(ids(mine), (QStringList{"p3", "p1", "p2"}));
  mine.limit = 2;
  EXPECT_EQ(ids(mine), (QStringList{"p3", "p1"}));
  // The count respects the limit: three documents match, two are counted.
  EXPECT_EQ(store_->count(mine), 2);

  Query published = things();
  published.filters = {{field("author.id"), Op::Equal, Value::string("u1")}, {field("status"), Op::Equal, Value::string("published")}};
  EXPECT_EQ(store_->count(published), 3);  // no ordering: the undated one counts
  // Ordering by a field also filters on it: p6 has no datePublished, so the count falls from three
  // to two.
  published.orderBy = {{field("datePublished"), Query::Direction::Descending}};
  EXPECT_EQ(store_->count(published), 2);
}

TEST_F(QueryTest, SubCollectionQueriesStayUnderTheirParent) {
  store_->commit({Write::set(path("posts/a/responses/r1"), {{"n", Value::integer(1)}}),
                  Write::set(path("posts/a/responses/r2"), {{"n", Value::integer(2)}}),
                  Write::set(path("posts/b/responses/r3"), {{"n", Value::integer(3)}})});
  Query q;
  // r3 is in a collection of the same name under another post; the parent alone keeps it out.
  q.parent = path("posts/a");
  q.collectionId = "responses";
  q.orderBy = {{field("n"), Query::Direction::Descending}};
  EXPECT_EQ(ids(q), (QStringList{"r2", "r1"}));
}

TEST_F(QueryTest, TiesFollowTheDocumentName) {
  for (const char* id : {"c", "a", "b"}) put(id, {{"x", Value::integer(1)}});
  Query q = things();
  q.orderBy = {{field("x"), Query::Direction::Ascending}};
  EXPECT_EQ(ids(q), (QStringList{"a", "b", "c"}));
  // The tie-break on the name turns round with the last ordering's direction.
  q.orderBy[0].direction = Query::Direction::Descending;
  EXPECT_EQ(ids(q), (QStringList{"c", "b", "a"}));
}

TEST_F(QueryTest, FieldPathsWithQuotesAreDataNotSql) {
  put("q", {{"it's", Value::integer(1)}, {"x", Value::integer(1)}});
  Query q = things();
  q.filters = {{core::FieldPath::fromSegments({"it's"}), Op::Equal, Value::integer(1)}};
  EXPECT_EQ(ids(q), QStringList{"q"});
  // Pasted into the SQL text, this name would close the literal and make the condition true for
  // every row. As data it names a field that no document has, so nothing matches.
  q.filters = {{core::FieldPath::fromSegments({"x') OR 1=1 --"}), Op::Equal, Value::integer(1)}};
  EXPECT_TRUE(ids(q).isEmpty());
}

}  // namespace
}  // namespace oravel::backend::testing
