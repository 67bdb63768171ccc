/*
 * Checks how SQLite would run the compiled queries, not what they return. The fixture's plan()
 * turns a Query into SQL with the default field indexes, has SQLite explain it against the
 * database file in the test's directory, and returns the plan as one string. The tests then search
 * that string for the index they expect and for signs of a sort. The last test explains a
 * handwritten statement instead, so it doesn't involve the compiler.
 */
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include "backend/field_index.h"
#include "backend/query_compiler.h"
#include "backend/sqlite_connection.h"
#include "core/schema.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Query;
using core::Value;
using Op = core::Query::Operator;
namespace content = schema::content;
namespace status = schema::status;

// The app's hot queries must be answered by one index range, in index
// order, whatever the size of the collection: no scan, no sort.
class QueryPlanTest : public StoreTest {
 protected:
  QString plan(const Query& query, bool count = false) {
    QHash<QString, QString> keys;
    for (const auto& index : FieldIndex::defaults()) {
      // A field shared by several indexes is inserted again under the same path, which is harmless
      // because its expression depends on the field alone.
      for (const auto& f : index.fields) keys.insert(f.toString(), FieldIndex::keyExpression(f));
    }
    const QueryCompiler compiler(keys);
    const SqlQuery sql = count ? compiler.count(query) : compiler.select(query);
    SqliteConnection db(QDir(dir_.path()).filePath("documents.sqlite"), false);
    // The SQL's parameters stay unbound: EXPLAIN QUERY PLAN describes the statement without
    // running it.
    auto stmt = db.read("EXPLAIN QUERY PLAN " + sql.sql);
    // SQLite gives one row per plan step, with the readable description in column 3, after id,
    // parent and an unused column.
    QStringList details;
    while (stmt.step()) details.append(stmt.text(3));
    return details.join(" | ");
  }
  static core::FieldPath key(const QString& name) { return core::FieldPath::parse(name); }
  static Query posts() {
    Query q;
    q.collectionId = schema::collection::kPosts;
    return q;
  }
};

TEST_F(QueryPlanTest, HomeListUsesTheStatusDateIndexWithoutSorting) {
  Query q = posts();
  q.filters = {{key(content::kStatus), Op::Equal, Value::string(status::kPublished)}};
  q.orderBy = {{key(content::kDatePublished), Query::Direction::Descending}};
  q.limit = 9;
  const QString p = plan(q);
  EXPECT_TRUE(p.contains("USING INDEX field_index_")) << p.toStdString();
  // SQLite reports a temp B-tree when it must sort for itself; the limit of 9 would then save
  // little, since every matching row is read before the first is returned.
  EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();
}

TEST_F(QueryPlanTest, MembersPostsAndTheirCountUseTheAuthorIndex) {
  Query mine = posts();
  mine.filters = {{key(content::kAuthorIdPath), Op::Equal, Value::string("u1")},
                  {key(content::kStatus), Op::NotEqual, Value::string(status::kDeleted)}};
  // Equality fixes the author, so status, the field with the inequality, leads the sort and the
  // date orders posts within one status.
  mine.orderBy = {{key(content::kStatus), Query::Direction::Descending}, {key(content::kDatePublished), Query::Direction::Descending}};
  const QString list = plan(mine);
  EXPECT_TRUE(list.contains("USING INDEX field_index_")) << list.toStdString();
  EXPECT_FALSE(list.contains("TEMP B-TREE")) << list.toStdString();

  Query count = posts();
  count.filters = {{key(content::kAuthorIdPath), Op::Equal, Value::string("u1")},
                   {key(content::kStatus), Op::Equal, Value::string(status::kPublished)}};
  count.orderBy = {{key(content::kDatePublished), Query::Direction::Descending}};
  const QString counted = plan(count, true);
  // Every condition is an index constraint on the key columns, so counting
  // reads no document: the index covers it.
  EXPECT_TRUE(counted.contains("USING COVERING INDEX field_index_")) << counted.toStdString();
  // The two key equalities answer to the two filters; no filter names the date, so the range on a
  // third key comes from ordering by it.
  EXPECT_TRUE(counted.contains(QRegularExpression(R"(\(parent=\? AND key_\w+=\? AND key_\w+=\? AND key_\w+>\?\))")))
      << counted.toStdString();
}

TEST_F(QueryPlanTest, CommentsOfAParentUseTheDateIndex) {
  Query q;
  // No post "p" is written here, as the plan needs only the shape of the query.
  q.parent = core::ResourcePath::fromSegments({schema::collection::kPosts, "p"});
  q.collectionId = schema::collection::kResponses;
  q.orderBy = {{key(content::kDatePublished), Query::Direction::Descending}};
  q.limit = 9;
  const QString p = plan(q);
  EXPECT_TRUE(p.contains("USING INDEX field_index_")) << p.toStdString();
  EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();
}

// A response's replies are found without knowing its post: by the index
// on the owning document's id, not by a walk over every post.
TEST_F(QueryPlanTest, SubCollectionsOfADocumentIdAreFoundByIndex) {
  SqliteConnection db(QDir(dir_.path()).filePath("documents.sqlite"), false);
  auto stmt = db.read("EXPLAIN QUERY PLAN SELECT DISTINCT parent FROM documents WHERE parent_id=?1");
  QStringList details;
  while (stmt.step()) details.append(stmt.text(3));
  const QString p = details.join(" | ");
  // Covering means that parent, too, is read from the index, without visiting the document rows.
  EXPECT_TRUE(p.contains("USING COVERING INDEX documents_by_parent_id (parent_id=?)")) << p.toStdString();
  EXPECT_FALSE(p.contains("SCAN")) << p.toStdString();
}

}  // namespace
}  // namespace oravel::backend::testing
