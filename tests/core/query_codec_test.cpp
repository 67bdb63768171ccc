/*
 * Checks the JSON form of structured queries in both directions, and the sort order a query
 * implies. Valid texts are decoded and examined field by field, once with enum names and once with
 * enum numbers, and one of them is encoded and decoded again. Queries built by hand show which
 * orders are added to those given. The last group feeds well-formed JSON that is no acceptable
 * query and requires an Error with the code InvalidArgument.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/error.h"
#include "core/rest_codec.h"

using namespace oravel::core;

namespace {

// Reports broken JSON as a test failure of its own. The check does not stop the test, so the
// caller goes on with an empty object; without the report, a typing slip in a malformed case could
// pass as a proper refusal.
QJsonObject json(const char* text) {
  QJsonParseError error;
  const auto doc = QJsonDocument::fromJson(text, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

TEST(StructuredQuery, EnumsByNameAndByNumberMeanTheSame) {
  const auto byName = RestCodec::decodeStructuredQuery(json(R"({
    "from":[{"collectionId":"posts"}],
    "where":{"compositeFilter":{"op":"AND","filters":[
      {"fieldFilter":{"field":{"fieldPath":"author.id"},"op":"EQUAL","value":{"stringValue":"u1"}}},
      {"fieldFilter":{"field":{"fieldPath":"status"},"op":"NOT_EQUAL","value":{"stringValue":"deleted"}}}]}},
    "orderBy":[{"field":{"fieldPath":"status"},"direction":"DESCENDING"},
               {"field":{"fieldPath":"datePublished"},"direction":"DESCENDING"}],
    "limit":9})"), {});
  // The same query with numbers for names: 1 stands for AND, 5 for EQUAL, 6 for NOT_EQUAL and 2
  // for DESCENDING. The limit also comes in its other form, an object holding "value", and has to
  // give the same plain 9.
  const auto byNumber = RestCodec::decodeStructuredQuery(json(R"({
    "from":[{"collectionId":"posts"}],
    "where":{"compositeFilter":{"op":1,"filters":[
      {"fieldFilter":{"field":{"fieldPath":"author.id"},"op":5,"value":{"stringValue":"u1"}}},
      {"fieldFilter":{"field":{"fieldPath":"status"},"op":6,"value":{"stringValue":"deleted"}}}]}},
    "orderBy":[{"field":{"fieldPath":"status"},"direction":2},
               {"field":{"fieldPath":"datePublished"},"direction":2}],
    "limit":{"value":9}})"), {});
  for (const auto& q : {byName, byNumber}) {
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run if
    // it is shorter.
    ASSERT_EQ(q.filters.size(), 2);
    EXPECT_EQ(q.filters[0].field.toString(), "author.id");
    EXPECT_EQ(q.filters[0].op, Query::Operator::Equal);
    EXPECT_EQ(q.filters[1].op, Query::Operator::NotEqual);
    ASSERT_EQ(q.orderBy.size(), 2);
    EXPECT_EQ(q.orderBy[1].direction, Query::Direction::Descending);
    EXPECT_EQ(q.limit, 9);
  }
  // Encoding and decoding again gives the same query.
  const auto again = RestCodec::decodeStructuredQuery(RestCodec::encodeStructuredQuery(byName), {});
  // The queries are compared through their encoded objects, so a field that encoding drops would
  // not show up here; the checks above cover the decoded fields.
  EXPECT_EQ(RestCodec::encodeStructuredQuery(again), RestCodec::encodeStructuredQuery(byName));
}

TEST(StructuredQuery, EffectiveOrdersAddTheInequalityFieldAndTheName) {
  Query q;
  q.collectionId = "posts";
  // A range filter on "views" with no explicit order sorts by "views" first and then by document
  // name, which makes two orders from an empty orderBy.
  q.filters.append({FieldPath::parse("views"), Query::Operator::GreaterThan, Value::integer(3)});
  auto orders = q.effectiveOrders();
  ASSERT_EQ(orders.size(), 2);
  EXPECT_EQ(orders[0].field.toString(), "views");
  EXPECT_TRUE(orders[1].field.isDocumentName());

  // Now "views" is ordered explicitly, and descending, so the name added at the end has to be
  // descending as well.
  q.orderBy = {{FieldPath::parse("views"), Query::Direction::Descending}};
  orders = q.effectiveOrders();
  EXPECT_EQ(orders.last().direction, Query::Direction::Descending);  // the name follows the last direction
}

// A unary filter has no operand on the wire. The decoder supplies a null value, so IS_NOT_NULL on
// "x" turns into "x" NotEqual null and needs no operator of its own.
TEST(StructuredQuery, UnaryFiltersBecomeComparisons) {
  const auto q = RestCodec::decodeStructuredQuery(json(R"({"from":[{"collectionId":"c"}],
    "where":{"unaryFilter":{"field":{"fieldPath":"x"},"op":"IS_NOT_NULL"}}})"), {});
  ASSERT_EQ(q.filters.size(), 1);
  EXPECT_EQ(q.filters[0].op, Query::Operator::NotEqual);
  EXPECT_TRUE(q.filters[0].value.isNull());
}

class MalformedQuery : public testing::TestWithParam<const char*> {};

TEST_P(MalformedQuery, IsRefusedAsInvalidArgument) {
  try {
    RestCodec::decodeStructuredQuery(json(GetParam()), {});
    // FAIL records the failure and returns without throwing, so it never reaches the catch below.
    // An exception of another type is not caught here and fails the test through the framework.
    FAIL() << "accepted " << GetParam();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), StatusCode::InvalidArgument);
  }
}

// Several cases are sound piece by piece and fail in combination: ranges on both "a" and "b", a
// range on "a" with the first order on "b", or three orders at once. Others carry an operand or
// name of the wrong shape, such as IN with a string or a collection id with a slash.
INSTANTIATE_TEST_SUITE_P(
    Queries, MalformedQuery,
    testing::Values(
        R"({"where":{}})",
        R"({"from":[]})",
        R"({"from":[{"collectionId":"a/b"}]})",
        R"({"from":[{"collectionId":"posts","allDescendants":true}]})",
        R"({"from":[{"collectionId":"p"}],"startAt":{}})",
        R"({"from":[{"collectionId":"p"}],"where":{"fieldFilter":{"field":{"fieldPath":"a"},"op":"LIKE","value":{"nullValue":null}}}})",
        R"({"from":[{"collectionId":"p"}],"where":{"fieldFilter":{"field":{"fieldPath":"a"},"op":42,"value":{"nullValue":null}}}})",
        R"({"from":[{"collectionId":"p"}],"where":{"compositeFilter":{"op":"OR","filters":[]}}})",
        R"({"from":[{"collectionId":"p"}],"where":{"fieldFilter":{"field":{"fieldPath":"a"},"op":"IN","value":{"stringValue":"x"}}}})",
        R"({"from":[{"collectionId":"p"}],"where":{"compositeFilter":{"op":"AND","filters":[
           {"fieldFilter":{"field":{"fieldPath":"a"},"op":"LESS_THAN","value":{"integerValue":"1"}}},
           {"fieldFilter":{"field":{"fieldPath":"b"},"op":"LESS_THAN","value":{"integerValue":"1"}}}]}}})",
        R"({"from":[{"collectionId":"p"}],"where":{"fieldFilter":{"field":{"fieldPath":"a"},"op":"LESS_THAN","value":{"integerValue":"1"}}},
           "orderBy":[{"field":{"fieldPath":"b"}}]})",
        R"({"from":[{"collectionId":"p"}],"orderBy":[{"field":{"fieldPath":"a"}},{"field":{"fieldPath":"b"}},{"field":{"fieldPath":"c"}}]})",
        R"({"from":[{"collectionId":"p"}],"limit":-1})",
        R"({"from":[{"collectionId":"p"}],"orderBy":[{"field":{"fieldPath":"a"},"direction":"SIDEWAYS"}]})"));

}  // namespace
