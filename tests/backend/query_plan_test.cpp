#include <QDir>
#include <QHash>

#include "backend/field_index.h"
#include "backend/query_compiler.h"
#include "backend/sqlite_connection.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Query;
using core::Value;
using Op = core::Query::Operator;

// The app's hot queries must be answered by one index range, in index
// order, whatever the size of the collection: no scan, no sort.
class QueryPlanTest : public StoreTest {
 protected:
  QString plan(const Query& query, bool count = false) {
    QHash<QString, QString> keys;
    for (const auto& index : FieldIndex::defaults()) {
      for (const auto& f : index.fields) keys.insert(f.toString(), FieldIndex::keyExpression(f));
    }
    const QueryCompiler compiler(keys);
    const SqlQuery sql = count ? compiler.count(query) : compiler.select(query);
    SqliteConnection db(QDir(dir_.path()).filePath("documents.sqlite"), false);
    auto stmt = db.prepare("EXPLAIN QUERY PLAN " + sql.sql);
    QStringList details;
    while (stmt.step()) details.append(stmt.text(3));
    return details.join(" | ");
  }
  static Query posts() {
    Query q;
    q.collectionId = "posts";
    return q;
  }
};

TEST_F(QueryPlanTest, HomeListUsesTheStatusDateIndexWithoutSorting) {
  Query q = posts();
  q.filters = {{field("status"), Op::Equal, Value::string("published")}};
  q.orderBy = {{field("datePublished"), Query::Direction::Descending}};
  q.limit = 9;
  const QString p = plan(q);
  EXPECT_TRUE(p.contains("USING INDEX field_index_")) << p.toStdString();
  EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();
}

TEST_F(QueryPlanTest, MembersPostsAndTheirCountUseTheAuthorIndex) {
  Query mine = posts();
  mine.filters = {{field("author.id"), Op::Equal, Value::string("u1")}, {field("status"), Op::NotEqual, Value::string("deleted")}};
  mine.orderBy = {{field("status"), Query::Direction::Descending}, {field("datePublished"), Query::Direction::Descending}};
  const QString list = plan(mine);
  EXPECT_TRUE(list.contains("USING INDEX field_index_")) << list.toStdString();
  EXPECT_FALSE(list.contains("TEMP B-TREE")) << list.toStdString();

  Query count = posts();
  count.filters = {{field("author.id"), Op::Equal, Value::string("u1")}, {field("status"), Op::Equal, Value::string("published")}};
  count.orderBy = {{field("datePublished"), Query::Direction::Descending}};
  const QString counted = plan(count, true);
  // Every condition is an index constraint, so counting reads no document.
  EXPECT_TRUE(counted.contains("USING INDEX field_index_")) << counted.toStdString();
  EXPECT_TRUE(counted.contains("(parent=? AND <expr>=? AND <expr>=? AND <expr>>?)")) << counted.toStdString();
}

TEST_F(QueryPlanTest, CommentsOfAParentUseTheDateIndex) {
  Query q;
  q.parent = path("posts/p");
  q.collectionId = "responses";
  q.orderBy = {{field("datePublished"), Query::Direction::Descending}};
  q.limit = 9;
  const QString p = plan(q);
  EXPECT_TRUE(p.contains("USING INDEX field_index_")) << p.toStdString();
  EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();
}

}  // namespace
}  // namespace oravel::backend::testing
