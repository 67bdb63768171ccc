/*
 * Checks a DocumentStore from its operator's side: which commits move the change sequence, file
 * modes, migration of an earlier database, backup and restore, and a killed server process. Tests
 * that need special files reset the fixture's store, prepare a folder, and open a new store on it.
 * PlainSqlite reads the same files with the bare SQLite library, so a schema that leans on
 * functions registered by the server shows up as an error. The kill test starts the server as a
 * process of its own and writes to it over HTTP.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <thread>

#include "backend/field_index.h"
#include "backend/sqlite_connection.h"
#include "backend/sqlite_transaction.h"
#include "backend/stored_fields.h"
#include "core/schema.h"
#include "raw_http_connection.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Value;

// A connection of plain SQLite, without any function of the server: what
// an operator's sqlite3 shell has.
class PlainSqlite {
 public:
  // sqlite3_open creates a missing file, so opened() says that the handle works, not that a
  // database was there.
  explicit PlainSqlite(const QString& file) { opened_ = sqlite3_open(file.toUtf8().constData(), &db_) == SQLITE_OK; }
  // Closing is right after a failed open too: SQLite may still have handed out a handle, and
  // closing a null one does nothing.
  ~PlainSqlite() { sqlite3_close(db_); }
  bool opened() const { return opened_; }
  // The first column of every row, as text, or "error: …".
  QStringList query(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare leaves no statement behind, so there is nothing to finalize on this path.
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return {QStringLiteral("error: ") + sqlite3_errmsg(db_)};
    QStringList rows;
    int rc;
    // A statement without result rows, such as VACUUM INTO, gives an empty list on success. If an
    // error comes part-way, the rows read so far stay and the error follows as the last entry. An
    // SQL NULL becomes an empty string.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
      rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    if (rc != SQLITE_DONE) rows.append(QStringLiteral("error: ") + sqlite3_errmsg(db_));
    // Must come before the handle is closed, since sqlite3_close refuses while a statement is
    // still open.
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
  bool opened_ = false;
};

class StoreOperationsTest : public StoreTest {
 protected:
  // Holds only for a store in the fixture's own folder; tests that open another folder build the
  // path themselves.
  QString databaseFile() const { return QDir(dir_.path()).filePath("documents.sqlite"); }
};

// A commit that changes nothing must not wake every open live list.
TEST_F(StoreOperationsTest, CommitsThatChangeNothingKeepTheSequence) {
  // Moves the sequence once and leaves posts/a in place for the delete at the end that does change
  // something.
  store_->commit({core::Write::set(path("posts/a"), {{"n", Value::integer(1)}})});
  const struct {
    const char* name;
    QList<core::Write> writes;
  } cases[] = {
      {"empty commit", {}},
      {"delete of a missing document", {core::Write::remove(path("posts/missing"))}},
      {"deletes of missing documents only", {core::Write::remove(path("posts/x")), core::Write::remove(path("posts/y/c/z"))}},
  };
  for (const auto& c : cases) {
    const qint64 before = store_->changes().current();
    const auto result = store_->commit(c.writes);
    EXPECT_EQ(store_->changes().current(), before) << c.name;
    EXPECT_EQ(result.sequence, before) << c.name;
  }
  // Anything that does change still advances it, once per commit.
  const qint64 before = store_->changes().current();
  // Only one of the two deletes hits a document, yet the commit counts as one change: +1, not +0
  // or +2.
  store_->commit({core::Write::remove(path("posts/missing")), core::Write::remove(path("posts/a"))});
  EXPECT_EQ(store_->changes().current(), before + 1);
}

TEST_F(StoreOperationsTest, EveryDataFileIsReadableByItsOwnerOnly) {
  // Under this mask new files would usually come out as 0644 and folders as 0755, so the narrow
  // modes below must be the store's own doing. The mask belongs to the whole process, hence the
  // restore after the commit.
  const mode_t previous = ::umask(022);
  store_.reset();
  const QString folder = QDir(dir_.path()).filePath("fresh");
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{folder});
  store_->commit({core::Write::set(path("posts/a"), {{"n", Value::integer(1)}})});
  ::umask(previous);
  struct stat st {};
  ASSERT_EQ(::stat(folder.toUtf8().constData(), &st), 0);
  // The mask 0777 drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  int files = 0;
  // Hidden files are listed as well, so a data file with a leading dot would not escape the check.
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();) {
    const QString file = it.next();
    ASSERT_EQ(::stat(file.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file.toStdString();
    ++files;
  }
  EXPECT_GE(files, 3);  // the database, its write-ahead log and the lock at least
}

TEST_F(StoreOperationsTest, ADatabaseLeftReadableByAnEarlierBuildIsNarrowedOnOpen) {
  // The store is closed first, so the mode is widened while no store has the file open and the
  // next open has to narrow it.
  store_.reset();
  ASSERT_EQ(::chmod(databaseFile().toUtf8().constData(), 0644), 0);
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{dir_.path()});
  struct stat st {};
  ASSERT_EQ(::stat(databaseFile().toUtf8().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

namespace content = schema::content;

// `published` is in microseconds. The author is a nested map, so a filter on its id has to reach
// into it by path.
core::ValueMap post(const char* status, qint64 published, const char* author) {
  return {{content::kStatus, Value::string(status)},
          {content::kDatePublished, Value::timestamp(core::Timestamp::fromMicros(published))},
          {"author", Value::map({{"id", Value::string(author)}})}};
}

// The tables and indexes an earlier build wrote: its indexes ran on the
// server's own key function.
void writeEarlierDatabase(const QString& file) {
  SqliteConnection db(file, true);
  SqliteTransaction t(db);
  // The sequence starts at 41, a number the migration test looks for again: 41 after opening, 42
  // after one more write.
  t.exec(
      "CREATE TABLE documents(parent TEXT NOT NULL, id TEXT NOT NULL, fields BLOB NOT NULL,"
      " create_time INTEGER NOT NULL, update_time INTEGER NOT NULL);"
      "CREATE UNIQUE INDEX documents_path ON documents(parent, id);"
      "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
      "INSERT INTO meta VALUES('sequence', 41), ('commit_time', 5000), ('schema', 1);");
  // Each index runs over the parent, one okey(...) expression for each field, and the id. For a
  // single field f the columns read "parent,okey(fields,'f'),id".
  for (const auto& index : FieldIndex::defaults()) {
    QStringList columns{"parent"};
    for (const auto& f : index.fields) columns.append(QStringLiteral("okey(fields,'%1')").arg(f.toString()));
    columns.append("id");
    t.exec(QStringLiteral("CREATE INDEX %1 ON documents(%2)").arg(index.name(), columns.join(',')));
  }
  // Two published posts and a draft tell a status filter from none, u1 wrote two of the three, and
  // the reply sits in a collection nested below r1.
  const struct {
    const char* parent;
    const char* id;
    core::ValueMap fields;
  } rows[] = {
      {"posts", "p1", post("published", 1000, "u1")},
      {"posts", "p2", post("published", 3000, "u2")},
      {"posts", "p3", post("draft", 2000, "u1")},
      {"posts/p1/responses/r1/replies", "x1", {{"responseId", Value::string("r1")}}},
  };
  for (const auto& r : rows) {
    t.prepare("INSERT INTO documents VALUES(?1,?2,?3,1,1)")
        .bind(1, QString::fromUtf8(r.parent))
        .bind(2, QString::fromUtf8(r.id))
        .bindBlob(3, StoredFields::encode(r.fields))
        .exec();
  }
  t.commit();
}

TEST_F(StoreOperationsTest, AnEarlierDatabaseIsMigratedOnOpenAndPlainSqliteCanCheckQueryAndBackItUp) {
  store_.reset();
  const QString folder = QDir(dir_.path()).filePath("earlier");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = QDir(folder).filePath("documents.sqlite");
  writeEarlierDatabase(file);
  {
    // The fault being mended: plain SQLite cannot check such a database.
    PlainSqlite plain(file);
    EXPECT_TRUE(plain.query("PRAGMA integrity_check").join(' ').contains("error")) << plain.query("PRAGMA integrity_check").join(' ').toStdString();
  }

  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{folder});
  // The stored number is carried over, and the migration itself does not count as a change.
  EXPECT_EQ(store_->changes().current(), 41);
  core::Query published;
  published.collectionId = schema::collection::kPosts;
  published.filters = {{core::FieldPath::parse(content::kStatus), core::Query::Operator::Equal, Value::string("published")}};
  published.orderBy = {{core::FieldPath::parse(content::kDatePublished), core::Query::Direction::Descending}};
  QStringList ids;
  for (const auto& d : store_->runQuery(published)) ids.append(d.path.lastSegment());
  // Newest first: p2 at 3000, then p1 at 1000. The draft p3 is filtered out.
  EXPECT_EQ(ids, (QStringList{"p2", "p1"}));
  core::Query mine;
  mine.collectionId = schema::collection::kPosts;
  mine.filters = {{core::FieldPath::parse(content::kAuthorIdPath), core::Query::Operator::Equal, Value::string("u1")}};
  // p1 and p3; the draft counts here because this query does not look at the status.
  EXPECT_EQ(store_->count(mine), 2);
  EXPECT_EQ(store_->collectionsUnder("r1"), (QList<core::ResourcePath>{path("posts/p1/responses/r1/replies")}));
  // Later writes keep the new key columns up to date.
  store_->commit({core::Write::set(path("posts/p3"), post("published", 4000, "u1"))});
  ids.clear();
  for (const auto& d : store_->runQuery(published)) ids.append(d.path.lastSegment());
  EXPECT_EQ(ids, (QStringList{"p3", "p2", "p1"}));

  // What docs/backend.md tells an operator to run, with plain SQLite.
  const QString backup = QDir(dir_.path()).filePath("backup.sqlite");
  {
    // The store still has the database open here, so these checks run beside a live store.
    PlainSqlite plain(file);
    ASSERT_TRUE(plain.opened());
    EXPECT_EQ(plain.query("PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(plain.query("PRAGMA foreign_key_check"), QStringList{});
    EXPECT_EQ(plain.query("SELECT count(*) FROM documents WHERE parent='posts'"), QStringList{"3"});
    EXPECT_EQ(plain.query("SELECT id FROM documents WHERE parent='posts' ORDER BY id"), (QStringList{"p1", "p2", "p3"}));
    // Writes a complete copy into a single file, including what is still in the write-ahead log,
    // so copying that one file is enough to restore.
    EXPECT_EQ(plain.query(QStringLiteral("VACUUM INTO '%1'").arg(backup).toUtf8().constData()), QStringList{});
  }
  store_.reset();
  // QFile::copy creates no folders, so the target has to exist first. The copy takes the name
  // documents.sqlite, under which the store looks for its database.
  QDir().mkpath(QDir(dir_.path()).filePath("restored"));
  ASSERT_TRUE(QFile::copy(backup, QDir(dir_.path()).filePath("restored/documents.sqlite")));
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{QDir(dir_.path()).filePath("restored")});
  EXPECT_EQ(store_->count(mine), 2);
  EXPECT_EQ(store_->changes().current(), 42);
}

// Acknowledged writes survive kill -9 of a separate server process, twice,
// and plain SQLite finds the database sound afterwards.
TEST_F(StoreOperationsTest, AcknowledgedWritesSurviveKillingTheServerProcess) {
  store_.reset();
  const QString folder = QDir(dir_.path()).filePath("served");
  QStringList acknowledged;
  // The second round starts the server on the folder as the first kill left it, so recovery is
  // followed by new writes and another kill.
  for (int round = 0; round < 2; ++round) {
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system choose a free port, which is then read from the line the server
    // prints.
    server.start(QStringLiteral(ORAVEL_SERVER),
                 {"serve", "--data", folder, "--port", "0", "--emulator", "--public-url", "http://127.0.0.1:9"});
    ASSERT_TRUE(server.waitForStarted(30000));
    int port = 0;
    // Ends with port still 0 if the process exits or prints nothing for 60 s, and the assertion
    // below then reports it.
    while (port == 0 && server.waitForReadyRead(60000)) {
      const auto match = QRegularExpression("listening on http://127.0.0.1:(\\d+)/").match(QString::fromUtf8(server.readAll()));
      if (match.hasMatch()) port = match.captured(1).toInt();
    }
    ASSERT_GT(port, 0);
    std::atomic<int> acks = 0;
    std::atomic<bool> done = false;
    // A plain list shared without a lock: only the writer thread touches it until join(), and this
    // thread reads it afterwards.
    QStringList mine;
    std::thread writer([&] {
      RawHttpConnection connection(port);
      for (int i = 0; !done; ++i) {
        // The round is part of the id, as in r0w7 and r1w7, so the second round cannot overwrite,
        // and so hide, a loss from the first.
        const QString id = QStringLiteral("r%1w%2").arg(round).arg(i);
        const std::string body = R"({"fields":{"n":{"integerValue":")" + std::to_string(i) + R"("}}})";
        const std::string request = "PATCH /v1/projects/demo/databases/(default)/documents/kill/" + id.toStdString() +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer owner\r\n"
                                    "Content-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        if (!connection.sendRaw(request)) break;
        const std::string answer = connection.response(20000);
        // A write cut off by the kill gets no 200 and is not listed. It may or may not be in the
        // database, and the test claims nothing about it.
        if (RawHttpConnection::statusOf(answer) != 200) break;
        mine.append(id);
        ++acks;
      }
    });
    while (acks < 100) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.kill();  // SIGKILL, with writes in flight
    server.waitForFinished(30000);
    done = true;
    writer.join();
    acknowledged += mine;
  }

  {
    // Plain SQLite opens the files before a store does, so it meets them as the last kill left
    // them.
    PlainSqlite plain(QDir(folder).filePath("documents.sqlite"));
    ASSERT_TRUE(plain.opened());
    EXPECT_EQ(plain.query("PRAGMA integrity_check"), QStringList{"ok"});
  }
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{folder});
  QList<core::ResourcePath> paths;
  for (const auto& id : acknowledged) paths.append(path("kill").child(id));
  const auto docs = store_->getAll(paths);
  int missing = 0;
  // An entry that tests false stands for a document that was not found.
  for (const auto& d : docs) missing += d ? 0 : 1;
  EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged";
  EXPECT_GE(acknowledged.size(), 200);
}

}  // namespace
}  // namespace oravel::backend::testing
