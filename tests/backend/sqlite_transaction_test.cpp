/*
 * Checks that tables and rows change only through a SqliteTransaction: at compile time for what
 * SqliteConnection offers, at run time for SQL handed to read(). The run-time tests use one small
 * WAL database and follow its row count, since commit() keeps writes and destruction without it
 * drops them. The last test holds a SqliteSnapshot on a second connection while the first one
 * commits.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "backend/sqlite_connection.h"
#include "backend/sqlite_snapshot.h"
#include "backend/sqlite_transaction.h"
#include "core/error.h"

namespace oravel::backend::testing {
namespace {

// Statements that change the database are prepared only through a
// transaction: the connection has no public way to run them.
template <typename Connection>
constexpr bool connectionCanWriteAlone = requires(Connection& c, const QString& sql) { c.prepare(sql); } ||
                                         requires(Connection& c, const QString& sql) { c.exec(sql); };
// Inside the template, a call that is missing or not accessible makes the requires expression
// false; it is no compile error there.
static_assert(!connectionCanWriteAlone<SqliteConnection>);
static_assert(requires(SqliteTransaction& t, const QString& sql) { t.prepare(sql); });

class SqliteTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<SqliteConnection>(QDir(dir_.path()).filePath("t.sqlite"), true);
    db_->pragma("journal_mode=WAL");  // as the stores run: readers beside one writer
    SqliteTransaction schema(*db_);
    schema.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    schema.commit();
  }

  // count(*) gives exactly one row even for an empty table, so there is always a row to read.
  qint64 rows() {
    auto stmt = db_->read("SELECT count(*) FROM notes");
    stmt.step();
    return stmt.integer(0);
  }

  // The caller picks the primary key, so a repeated id makes the insert fail on purpose.
  void insert(SqliteTransaction& transaction, qint64 id) {
    transaction.prepare("INSERT INTO notes(id, text) VALUES(?1, 'x')").bind(1, id).exec();
  }

  QTemporaryDir dir_;
  std::unique_ptr<SqliteConnection> db_;
};

TEST_F(SqliteTransactionTest, ReadRefusesAStatementThatWouldWrite) {
  for (const char* sql : {"INSERT INTO notes(id, text) VALUES(1, 'x')", "UPDATE notes SET text='y'",
                          "DELETE FROM notes", "CREATE TABLE other(x)", "DROP TABLE notes"}) {
    try {
      // The refusal may come from read() or from exec(); either one satisfies the test.
      db_->read(QString::fromLatin1(sql)).exec();
      ADD_FAILURE() << sql << " ran outside a transaction";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.code(), core::StatusCode::Internal) << sql;
    }
  }
  EXPECT_EQ(rows(), 0);
  auto table = db_->read("SELECT count(*) FROM sqlite_master WHERE name='notes'");
  ASSERT_TRUE(table.step());
  EXPECT_EQ(table.integer(0), 1);  // DROP did not run either
}

TEST_F(SqliteTransactionTest, CommittedWritesStayAndDroppedOnesLeaveNothing) {
  {
    SqliteTransaction kept(*db_);
    insert(kept, 1);
    insert(kept, 2);
    kept.commit();
  }
  EXPECT_EQ(rows(), 2);
  {
    // Leaves its scope without commit(), which must undo the insert.
    SqliteTransaction dropped(*db_);
    insert(dropped, 3);
  }
  EXPECT_EQ(rows(), 2);
  // A failing statement part-way: the earlier write of the same transaction goes too.
  EXPECT_THROW(
      {
        SqliteTransaction failing(*db_);
        insert(failing, 4);
        insert(failing, 1);  // primary key taken
        failing.commit();
      },
      core::Error);
  EXPECT_EQ(rows(), 2);
  // And the connection takes the next transaction normally.
  SqliteTransaction next(*db_);
  insert(next, 5);
  next.commit();
  // Rows 1, 2 and 5; 3 and 4 were rolled back.
  EXPECT_EQ(rows(), 3);
}

TEST_F(SqliteTransactionTest, ASnapshotKeepsItsStateWhileAnotherConnectionCommits) {
  SqliteConnection other(QDir(dir_.path()).filePath("t.sqlite"), false);
  {
    SqliteTransaction first(*db_);
    insert(first, 1);
    first.commit();
  }
  {
    const SqliteSnapshot snapshot(other);
    // Read before the other connection commits, to fix the state that the snapshot must keep.
    auto before = other.read("SELECT count(*) FROM notes");
    before.step();
    EXPECT_EQ(before.integer(0), 1);
    before.exec();
    SqliteTransaction concurrent(*db_);
    insert(concurrent, 2);
    // In WAL mode an open reader does not block the writer, so this commits while the snapshot is
    // held.
    concurrent.commit();
    auto after = other.read("SELECT count(*) FROM notes");
    after.step();
    EXPECT_EQ(after.integer(0), 1);
  }
  // The snapshot ended with its scope, so the same connection now sees both rows.
  auto now = other.read("SELECT count(*) FROM notes");
  now.step();
  EXPECT_EQ(now.integer(0), 2);
}

}  // namespace
}  // namespace oravel::backend::testing
