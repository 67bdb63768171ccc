/*
 * Keeps documents as rows of one SQLite table, with one writer connection and a pool of reader
 * connections. A commit is checked first, then applied write by write inside one transaction under
 * the write mutex, where the access policy, the precondition, the row, the counter totals and the
 * policy's effects follow in that order. The change signal is published after the SQL commit,
 * which is what lets `watch` sleep until there is something new to read. Reads lease a connection
 * and do not take the write mutex. Index keys live in extra columns of the same table, so each
 * insert or update must bind them together with the fields.
 */
#include "backend/document_store.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QLockFile>
#include <QRandomGenerator>
#include <QHash>

#include "backend/allow_all_access_policy.h"
#include "backend/counter_totals.h"
#include "backend/query_compiler.h"
#include "backend/sqlite_connection.h"
#include "backend/sqlite_snapshot.h"
#include "backend/sqlite_transaction.h"
#include "backend/stored_fields.h"
#include "backend/write_applier.h"
#include "core/error.h"
#include "core/rest_codec.h"
#include "core/value_order.h"

namespace oravel::backend {

using core::Document;
using core::Error;
using core::ResourcePath;
using core::StatusCode;
using core::Timestamp;

namespace {

const QString kSelectDocument =
    QStringLiteral("SELECT fields,create_time,update_time FROM documents WHERE parent=?1 AND id=?2");

// Expects the columns in the order id, fields, create time, update time, so the SELECT the query
// compiler builds must list them that way. Times are stored as microseconds.
Document readRow(const ResourcePath& collection, const SqliteStatement& row) {
  return Document{collection.child(row.text(0)), StoredFields::decode(row.blob(1)),
                  Timestamp::fromMicros(row.integer(2)), Timestamp::fromMicros(row.integer(3))};
}

void bindAll(SqliteStatement& stmt, const SqlQuery& query) {
  for (int i = 0; i < query.bindings.size(); ++i) {
    // SQL parameters count from one and the list from zero, hence `i + 1` below.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, QByteArray>) {
            stmt.bindBlob(i + 1, v);
          } else {
            stmt.bind(i + 1, v);
          }
        },
        query.bindings[i]);
  }
}

// The id of the document a collection lives under; "" for a root collection.
QString ownerId(const QString& collection) {
  // For `posts/p1/responses` the split gives three segments, and the one before the last, `p1`, is
  // the owner.
  const QStringList segments = collection.split(u'/');
  return segments.size() >= 2 ? segments[segments.size() - 2] : QString();
}

void ownerOnly(const QString& path) {
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A NUL or BEL in an id or a key is stored fine and then breaks every
// tool that shows, logs or exports it.
bool hasControlCharacter(const QString& text) {
  for (const QChar c : text) {
    // Covers the controls below the space, then DEL and the block up to 0x9f; the space itself
    // passes.
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) return true;
  }
  return false;
}

void rejectControlKeys(const core::ValueMap& fields, const ResourcePath& path) {
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
    if (hasControlCharacter(it.key()))
      throw Error::invalidArgument(QStringLiteral("A field name of %1 holds a control character").arg(path.toString()));
    if (it->kind() == core::Value::Kind::Map) rejectControlKeys(it->toMap(), path);
  }
}

void checkFields(const core::ValueMap& fields, const ResourcePath& path) {
  // The depth is tested before the keys are walked, so `rejectControlKeys` recurses only into
  // values within the limit.
  if (core::Value::map(fields).depth() > core::RestCodec::kMaxDepth + 1)
    throw Error::invalidArgument(QStringLiteral("Fields of %1 nest too deep").arg(path.toString()));
  rejectControlKeys(fields, path);
}

void checkNames(const core::Write& write) {
  for (const QString& segment : write.document.segments()) {
    if (hasControlCharacter(segment))
      throw Error::invalidArgument(QStringLiteral("A document path segment holds a control character"));
  }
  // The mask and the transforms are lists of their own and can name fields that are absent from
  // the write's field map, so checking the map's keys would not cover them.
  QList<core::FieldPath> paths = write.updateMask.value_or(QList<core::FieldPath>{});
  for (const auto& t : write.transforms) paths.append(t.field);
  for (const auto& p : paths) {
    for (const QString& segment : p.segments()) {
      if (hasControlCharacter(segment))
        throw Error::invalidArgument(QStringLiteral("A field path holds a control character"));
    }
  }
}

}  // namespace

// Owns a reader connection for the length of one read and hands it back to the pool when it goes
// out of scope. It refers to the store, so it must not outlive it. Statements and snapshots are
// declared after the lease, so they are destroyed before the connection goes back.
class DocumentStore::ReaderLease {
 public:
  ReaderLease(DocumentStore& store, std::unique_ptr<SqliteConnection> db) : store_(store), db_(std::move(db)) {}
  ReaderLease(ReaderLease&&) = default;
  ~ReaderLease() {
    // A moved-from lease holds no connection and has nothing to return.
    if (!db_) return;
    std::lock_guard lock(store_.readersMutex_);
    // `readers` limits how many idle connections are kept, not how many are leased at once. With a
    // limit of 4 and six reads ending together, four connections go back and two are closed.
    if (static_cast<int>(store_.idleReaders_.size()) < store_.options_.readers) store_.idleReaders_.push_back(std::move(db_));
  }
  SqliteConnection& operator*() { return *db_; }

 private:
  DocumentStore& store_;
  std::unique_ptr<SqliteConnection> db_;
};

// State shared by the writes of one commit, including the policy's effects and the counter totals.
// It holds references into `commitWrites` and lives only as long as that transaction.
struct DocumentStore::WriteContext {
  SqliteTransaction& transaction;
  const Caller& caller;
  Timestamp time;
  const QList<core::Write>& writes;  // the whole commit, for rules that span writes
  bool generatedId = false;          // the commit is `add`'s create, with the server's id
  bool changed = false;              // whether any row was written
  QSet<QString> touched;             // the collections of the rows written
};

DocumentStore::DocumentStore(Options options)
    : options_(std::move(options)), policy_(std::make_shared<AllowAllAccessPolicy>()) {
  // Noted before the folder is made, so that the permissions of a folder that already existed are
  // left as they are.
  const bool created = !QDir(options_.directory).exists();
  if (!QDir().mkpath(options_.directory))
    throw Error(StatusCode::Internal, QStringLiteral("Cannot create the data folder %1").arg(options_.directory));
  if (created) QFile::setPermissions(options_.directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString lockPath = QDir(options_.directory).filePath(QStringLiteral("store.lock"));
  lock_ = std::make_unique<QLockFile>(lockPath);
  // Zero turns off expiry by age; otherwise a long-running server's lock could be taken for a
  // stale one.
  lock_->setStaleLockTime(0);
  // Does not wait. The lock is taken before the database is opened, so a second process stops here
  // without touching it.
  if (!lock_->tryLock(0))
    throw Error(StatusCode::Unavailable, QStringLiteral("The data folder %1 is in use by another process").arg(options_.directory));
  ownerOnly(lockPath);
  databasePath_ = QDir(options_.directory).filePath(QStringLiteral("documents.sqlite"));
  QHash<QString, QString> indexed;
  for (const auto& index : options_.indexes) {
    for (const auto& f : index.fields) {
      // Indexes that share a field share one key column, so (a, b) and (a, c) give the columns for
      // a, b and c once each.
      if (indexed.contains(f.toString())) continue;
      indexed.insert(f.toString(), FieldIndex::keyExpression(f));
      keyFields_.append(f);
    }
  }
  // The key parameters follow the fixed ones. INSERT uses ?1 to ?5, so its keys start at ?6;
  // UPDATE uses ?1 to ?4, so its keys start at ?5. `persist` passes the same starting numbers to
  // `bindKeys`, and `keyFields_` must keep its order, since position alone ties a value to its
  // column.
  QStringList keyColumns, keyParams, keyUpdates;
  for (qsizetype i = 0; i < keyFields_.size(); ++i) {
    keyColumns.append(u',' + FieldIndex::keyExpression(keyFields_[i]));
    keyParams.append(QStringLiteral(",?%1").arg(i + 6));
    keyUpdates.append(QStringLiteral(",%1=?%2").arg(FieldIndex::keyExpression(keyFields_[i])).arg(i + 5));
  }
  insertSql_ = QStringLiteral("INSERT INTO documents(parent,id,fields,create_time,update_time,parent_id%1) VALUES(?1,?2,?3,?4,?4,?5%2)")
                   .arg(keyColumns.join(QString()), keyParams.join(QString()));
  updateSql_ = QStringLiteral("UPDATE documents SET fields=?3,update_time=?4%1 WHERE parent=?1 AND id=?2").arg(keyUpdates.join(QString()));
  // Opened after `keyFields_` is filled, because `createSchema` adds and fills a column for each
  // of those fields.
  writer_ = std::make_unique<SqliteConnection>(databasePath_, true);
  createSchema();
  compiler_ = std::make_unique<QueryCompiler>(indexed);
}

DocumentStore::~DocumentStore() { changes_.close(); }

void DocumentStore::createSchema() {
  // Set outside the transaction, since SQLite cannot switch to or from WAL inside one. With WAL,
  // readers keep their snapshot while the writer commits.
  writer_->pragma(QStringLiteral("journal_mode=WAL"));
  SqliteTransaction transaction(*writer_);
  transaction.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS documents(parent TEXT NOT NULL, id TEXT NOT NULL, fields BLOB NOT NULL,"
      " create_time INTEGER NOT NULL, update_time INTEGER NOT NULL, parent_id TEXT);"
      "CREATE UNIQUE INDEX IF NOT EXISTS documents_path ON documents(parent, id);"
      "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
      "INSERT OR IGNORE INTO meta VALUES('sequence', 0), ('commit_time', 0), ('schema', 2);"));
  // Runs before the indexes are created: a table from an older database may lack `parent_id` or a
  // key column that they name.
  migrateSchema(transaction);
  transaction.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS documents_by_parent_id ON documents(parent_id, parent)"));
  for (const auto& index : options_.indexes) transaction.exec(index.createSql());
  {
    auto stmt = transaction.prepare(QStringLiteral("SELECT key, value FROM meta"));
    while (stmt.step()) {
      // Carries the stored counters over a restart, so sequences go on from the last one and new
      // commit times stay above the old ones.
      if (stmt.text(0) == u"sequence") changes_.publish(stmt.integer(1));
      if (stmt.text(0) == u"commit_time") lastCommitMicros_ = stmt.integer(1);
    }
  }
  transaction.commit();
}

void DocumentStore::migrateSchema(SqliteTransaction& transaction) {
  // Databases of earlier builds kept their indexes on the server's own key
  // function, which no other SQLite tool has. Those indexes go; the keys
  // move into plain columns, filled here from the stored fields.
  {
    QStringList old;
    auto stmt = transaction.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='documents' AND sql LIKE '%okey(%'"));
    while (stmt.step()) old.append(stmt.text(0));
    // The names are gathered first, so that no index is dropped while the query over the schema is
    // still stepping.
    for (const auto& name : old) transaction.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
  }
  // Read once, before any ALTER below. A new database already has `parent_id` from CREATE TABLE
  // and skips that step.
  QSet<QString> columns;
  {
    auto stmt = transaction.prepare(QStringLiteral("SELECT name FROM pragma_table_info('documents')"));
    while (stmt.step()) columns.insert(stmt.text(0));
  }
  if (!columns.contains(QStringLiteral("parent_id"))) {
    transaction.exec(QStringLiteral("ALTER TABLE documents ADD COLUMN parent_id TEXT"));
    QStringList parents;
    {
      auto stmt = transaction.prepare(QStringLiteral("SELECT DISTINCT parent FROM documents"));
      while (stmt.step()) parents.append(stmt.text(0));
    }
    // The owner id depends only on the collection path, so one UPDATE per distinct parent fills
    // all its rows.
    for (const auto& parent : parents) {
      transaction.prepare(QStringLiteral("UPDATE documents SET parent_id=?2 WHERE parent=?1"))
          .bind(1, parent)
          .bind(2, ownerId(parent))
          .exec();
    }
  }
  // Also the path for an index newly added to the options: its missing column is created and
  // filled from the stored fields. `keyExpression` has to be the bare column name, as it is
  // compared with the names the table reports.
  for (const auto& field : keyFields_) {
    const QString column = FieldIndex::keyExpression(field);
    if (columns.contains(column)) continue;
    transaction.exec(FieldIndex::addColumnSql(field));
    transaction.prepare(QStringLiteral("UPDATE documents SET %1=okey(fields,?1)").arg(column)).bind(1, field.toString()).exec();
  }
  // Raises the schema number but never lowers one that is already higher.
  transaction.exec(QStringLiteral("UPDATE meta SET value=2 WHERE key='schema' AND value<2"));
}

// Binds one value per key field from parameter `first` on, in the order of `keyFields_`. A field
// the document lacks is bound as NULL, so an update that removes a field also clears its old key.
void DocumentStore::bindKeys(SqliteStatement& stmt, int first, const core::ValueMap& fields) const {
  for (qsizetype i = 0; i < keyFields_.size(); ++i) {
    const auto value = keyFields_[i].lookup(fields);
    if (value) {
      stmt.bindBlob(first + int(i), core::ValueOrder::sortKey(*value));
    } else {
      stmt.bindNull(first + int(i));
    }
  }
}

QList<ResourcePath> DocumentStore::collectionsUnder(const QString& documentId) {
  auto db = lease();
  // Matches on the document's id alone, not on its path: for id `x`, collections under both
  // `posts/x` and `members/x` are returned.
  auto stmt = (*db).read(QStringLiteral("SELECT DISTINCT parent FROM documents WHERE parent_id=?1"));
  stmt.bind(1, documentId);
  QList<ResourcePath> collections;
  while (stmt.step()) collections.append(ResourcePath::parse(stmt.text(0)));
  return collections;
}

void DocumentStore::setAccessPolicy(std::shared_ptr<const AccessPolicy> policy) { policy_ = std::move(policy); }

void DocumentStore::authorize(AccessRequest request) const {
  // Server callers bypass the policy altogether; the policy never sees their requests here.
  if (!request.caller.server) policy_->check(request);
}

// Never waits for a connection: if none is idle, a new one is opened, outside the mutex so that
// other readers are not held up meanwhile.
DocumentStore::ReaderLease DocumentStore::lease() {
  {
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      auto db = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return ReaderLease(*this, std::move(db));
    }
  }
  return ReaderLease(*this, std::make_unique<SqliteConnection>(databasePath_, false));
}

// Reads through the connection it is given. On the writer's connection it sees the rows written
// earlier in the same open transaction, which `applyWrite` and the counter totals depend on.
std::optional<Document> DocumentStore::load(SqliteConnection& db, const ResourcePath& path) const {
  auto stmt = db.read(kSelectDocument);
  stmt.bind(1, path.parent().toString()).bind(2, path.lastSegment());
  if (!stmt.step()) return std::nullopt;
  return Document{path, StoredFields::decode(stmt.blob(0)), Timestamp::fromMicros(stmt.integer(1)),
                  Timestamp::fromMicros(stmt.integer(2))};
}

std::optional<Document> DocumentStore::get(const ResourcePath& document, const Caller& caller) {
  // `getAll` gives one entry per path, so the list for one path is never empty.
  return getAll({document}, caller).first();
}

QList<std::optional<Document>> DocumentStore::getAll(const QList<ResourcePath>& documents, const Caller& caller) {
  for (const auto& path : documents) path.requireDocument();
  auto db = lease();
  QList<std::optional<Document>> result;
  {
    // One snapshot for the whole list, so the documents all come from the same committed state
    // even if a commit lands between two loads.
    const SqliteSnapshot snapshot(*db);
    for (const auto& path : documents) result.append(load(*db, path));
  }
  // The policy decides on the stored document, so it runs after the load, with a null pointer for
  // one that does not exist. One refusal throws, and no part of the list is returned.
  for (qsizetype i = 0; i < documents.size(); ++i) {
    authorize({AccessRequest::Operation::Get, caller, documents[i], result[i] ? &*result[i] : nullptr});
  }
  return result;
}

// Returns nothing when the query can be served, else the fields an index would need: those
// compared for equality first, then the sort fields in order.
std::optional<QList<core::FieldPath>> DocumentStore::missingIndex(const core::Query& query) const {
  using Op = core::Query::Operator;
  QList<core::FieldPath> equal, ordered;
  bool scansRows = false;
  for (const auto& f : query.filters) {
    if (f.op == Op::Equal || f.op == Op::In) {
      // Kept free of duplicates, because the length of this list fixes where the sort fields must
      // begin in an index.
      if (!equal.contains(f.field)) equal.append(f.field);
    } else if (f.op == Op::ArrayContains || f.op == Op::ArrayContainsAny) {
      scansRows = true;  // array membership is tested row by row
    }
  }
  for (const auto& o : query.effectiveOrders()) {
    if (!o.field.isDocumentName()) ordered.append(o.field);
  }
  if (!scansRows && equal.isEmpty() && ordered.isEmpty()) return std::nullopt;  // the collection's own index
  if (!scansRows) {
    for (const auto& index : options_.indexes) {
      // The equality fields may lead the index in any order, the sort fields must follow at once
      // in their own order, and further fields may trail. For equality on a and b sorted by c, (b,
      // a, c, d) serves, while (a, c, b) does not, since its third field is b.
      if (index.fields.size() < equal.size() + ordered.size()) continue;
      const QList<core::FieldPath> prefix = index.fields.mid(0, equal.size());
      bool served = index.fields.mid(equal.size(), ordered.size()) == ordered;
      for (const auto& f : equal) served = served && prefix.contains(f);
      if (served) return std::nullopt;
    }
  }
  return equal + ordered;
}

void DocumentStore::requireIndex(const core::Query& query, const Caller& caller) const {
  // The requirement applies only when the option is on, and never to the server itself or to a
  // caller the policy counts as an administrator.
  if (!options_.clientQueriesNeedIndexes || caller.server || policy_->administers(caller)) return;
  const auto needed = missingIndex(query);
  if (!needed) return;
  const auto names = [](const QList<core::FieldPath>& fields) {
    QStringList out;
    for (const auto& f : fields) out.append(f.toString());
    return u'(' + out.join(QStringLiteral(", ")) + u')';
  };
  QStringList existing;
  for (const auto& index : options_.indexes) existing.append(names(index.fields));
  bool arrays = false;
  for (const auto& f : query.filters)
    arrays = arrays || f.op == core::Query::Operator::ArrayContains || f.op == core::Query::Operator::ArrayContainsAny;
  throw Error(StatusCode::FailedPrecondition,
              QStringLiteral("The query requires an index on %1 of collection %2%3; this server has indexes on %4")
                  .arg(names(*needed), query.collectionId,
                       arrays ? QStringLiteral(" (array filters are not served by an index here)") : QString(),
                       existing.join(QStringLiteral(", "))));
}

QList<Document> DocumentStore::runQuery(const core::Query& query, const Caller& caller) {
  const ResourcePath collection = query.collectionPath();
  // For a list the policy is given the query instead of documents, and it decides before any row
  // is read.
  authorize({AccessRequest::Operation::List, caller, collection, nullptr, nullptr, &query});
  requireIndex(query, caller);
  const SqlQuery sql = compiler_->select(query);
  auto db = lease();
  auto stmt = (*db).read(sql.sql);
  bindAll(stmt, sql);
  QList<Document> documents;
  while (stmt.step()) {
    Document doc = readRow(collection, stmt);
    if (query.select) {
      core::ValueMap projected;
      // Projection happens after the row is decoded. A selected field that the document lacks is
      // left out, and the document's path and times are kept.
      for (const auto& field : *query.select) {
        if (const auto v = field.lookup(doc.fields)) field.assign(projected, *v);
      }
      doc.fields = std::move(projected);
    }
    documents.append(std::move(doc));
  }
  return documents;
}

qint64 DocumentStore::count(const core::Query& query, const Caller& caller) {
  // Counting is authorized as a list and needs the same index, so it is no way round the rules for
  // `runQuery`.
  authorize({AccessRequest::Operation::List, caller, query.collectionPath(), nullptr, nullptr, &query});
  requireIndex(query, caller);
  const SqlQuery sql = compiler_->count(query);
  auto db = lease();
  auto stmt = (*db).read(sql.sql);
  bindAll(stmt, sql);
  return stmt.step() ? stmt.integer(0) : 0;
}

DocumentStore::CommitResult DocumentStore::commit(const QList<core::Write>& writes, const Caller& caller) {
  return commitWrites(writes, caller, false);
}

DocumentStore::CommitResult DocumentStore::commitWrites(const QList<core::Write>& writes, const Caller& caller,
                                                        bool generatedId) {
  if (writes.size() > kMaxWritesPerCommit)
    throw Error::invalidArgument(QStringLiteral("A commit may hold at most %1 writes").arg(kMaxWritesPerCommit));
  // Checked before the mutex is taken, so malformed input neither delays other writers nor opens a
  // transaction.
  for (const auto& w : writes) {
    w.document.requireDocument();
    checkNames(w);
    checkFields(w.fields, w.document);
  }
  CommitResult result;
  {
    // Guards the single writer connection and `lastCommitMicros_`, so commits run one at a time.
    std::lock_guard lock(writeMutex_);
    SqliteTransaction transaction(*writer_);
    // Commit times strictly increase, so an update time names one state.
    const qint64 now = Timestamp::now().micros();
    // If the last commit was at 1000 and the clock now says 990, this one gets 1001. All writes of
    // the commit share that time.
    const Timestamp time = Timestamp::fromMicros(std::max(now, lastCommitMicros_ + 1));
    WriteContext ctx{transaction, caller, time, writes, generatedId, false, {}};
    // Applied in list order, each seeing the rows the earlier ones left. If one throws, the commit
    // and the publishing below are not reached.
    for (const auto& w : writes) result.writeResults.append(applyWrite(ctx, w, !caller.server));
    // A commit that changed nothing (no writes, or deletes of documents
    // that are not there) wakes no one.
    result.sequence = ctx.changed ? advanceSequence(transaction, time) : changes_.current();
    // Must come before the publish below: a woken watcher reads through another connection, which
    // sees the new rows only once they are committed.
    transaction.commit();
    lastCommitMicros_ = time.micros();
    result.commitTime = time;
    // Published under the write lock, so that commits publish in their
    // order and the signal's history has every one of them.
    if (ctx.changed) changes_.publish(result.sequence, ctx.touched);
  }
  return result;
}

qint64 DocumentStore::advanceSequence(SqliteTransaction& transaction, Timestamp time) {
  // Both rows change in the same transaction as the documents, so the stored sequence and time
  // never run ahead of the data or lag behind it.
  transaction.prepare(QStringLiteral("UPDATE meta SET value=value+1 WHERE key='sequence'")).exec();
  transaction.prepare(QStringLiteral("UPDATE meta SET value=?1 WHERE key='commit_time'")).bind(1, time.micros()).exec();
  // Reset before COMMIT (the statement dies here): a statement left open
  // keeps a read snapshot, and then no checkpoint can ever move the WAL
  // into the database.
  auto seq = transaction.prepare(QStringLiteral("SELECT value FROM meta WHERE key='sequence'"));
  seq.step();
  return seq.integer(0);
}

DocumentStore::WriteResult DocumentStore::applyWrite(WriteContext& ctx, const core::Write& write, bool checked) {
  const std::optional<Document> before = load(ctx.transaction.connection(), write.document);
  // The rules decide first, on what the write would make of the stored
  // state: a refused caller must not learn from a failed precondition (or
  // a delete that finds nothing) whether the document exists.
  core::Write unconditional = write;
  unconditional.precondition = {};
  WriteApplier::Outcome outcome = WriteApplier::apply(unconditional, before, ctx.time);
  // The result is checked as well as the input, since merging and transforms can build a map that
  // differs from the one sent.
  if (outcome.fields) checkFields(*outcome.fields, write.document);
  using Op = AccessRequest::Operation;
  // The operation follows from the result and the stored state, not from the kind of write: no
  // resulting fields is a delete, even if nothing was stored, and fields without a stored document
  // are a create.
  const Op op = !outcome.fields ? Op::Delete : (before ? Op::Update : Op::Create);
  const AccessRequest request{op,      ctx.caller, write.document, before ? &*before : nullptr,
                              outcome.fields ? &*outcome.fields : nullptr, nullptr, &ctx.writes,
                              ctx.generatedId && op == Op::Create};
  if (checked) authorize(request);
  // Uses the original write, as the copy above has lost its precondition.
  WriteApplier::checkPrecondition(write, before);
  persist(ctx, write.document, before, outcome.fields);
  updateCountedDocument(ctx, write.document, before, outcome.fields);
  // What the rules add to an allowed write lands in the same transaction.
  if (checked && (before || outcome.fields)) {
    // Effects pass `checked` as false, so they are not authorized and trigger no further effects;
    // the recursion ends after one level. They still update counter totals.
    for (const core::Write& effect : policy_->effects(request)) applyWrite(ctx, effect, false);
  }
  // An update reports the original creation time; a create or a delete reports the time of the
  // commit.
  return {ctx.time, outcome.transformResults, outcome.fields, before && outcome.fields ? before->createTime : ctx.time};
}

// Writes the row for one path: no `after` means delete, `before` with `after` means update,
// `after` alone means insert. `before` must be the row's current state, since it picks the
// statement.
void DocumentStore::persist(WriteContext& ctx, const ResourcePath& path, const std::optional<Document>& before,
                            const std::optional<core::ValueMap>& after) {
  SqliteTransaction& transaction = ctx.transaction;
  const Timestamp time = ctx.time;
  const QString parent = path.parent().toString(), id = path.lastSegment();
  // Deleting a document that is not there leaves both marks alone, so it does not wake watchers.
  if (before || after) {
    ctx.changed = true;
    ctx.touched.insert(parent);
  }
  if (!after) {
    if (before)
      transaction.prepare(QStringLiteral("DELETE FROM documents WHERE parent=?1 AND id=?2")).bind(1, parent).bind(2, id).exec();
    return;
  }
  const QByteArray blob = StoredFields::encode(*after);
  // The limit applies to the encoded form, the bytes that go into the row, not to the size of the
  // request.
  if (blob.size() > kMaxDocumentBytes)
    throw Error::invalidArgument(
        QStringLiteral("Document %1 would exceed %2 bytes").arg(path.toString()).arg(kMaxDocumentBytes));
  if (before) {
    // An update leaves `create_time` and `parent_id` as the insert set them.
    auto stmt = transaction.prepare(updateSql_);
    stmt.bind(1, parent).bind(2, id).bindBlob(3, blob).bind(4, time.micros());
    bindKeys(stmt, 5, *after);
    stmt.exec();
  } else {
    auto stmt = transaction.prepare(insertSql_);
    stmt.bind(1, parent).bind(2, id).bindBlob(3, blob).bind(4, time.micros()).bind(5, ownerId(parent));
    bindKeys(stmt, 6, *after);
    stmt.exec();
  }
}

void DocumentStore::updateCountedDocument(WriteContext& ctx, const ResourcePath& shard,
                                          const std::optional<Document>& before,
                                          const std::optional<core::ValueMap>& after) {
  const auto counted = CounterTotals::countedDocument(shard);
  if (!counted) return;
  // No `before` is a new shard, no `after` a deleted one; both count as zero on the missing side.
  const auto deltas = CounterTotals::deltas(before ? std::optional(before->fields) : std::nullopt, after);
  if (deltas.isEmpty()) return;
  const std::optional<Document> target = load(ctx.transaction.connection(), *counted);
  if (!target) return;  // totals live only on documents that exist
  core::ValueMap fields = target->fields;
  // Works on a copy, each increment reading the value left by the one before. A shard going from 3
  // to 5 moves a stored total of 10 to 12.
  for (const auto& t : deltas) t.field.assign(fields, WriteApplier::transform(t, t.field.lookup(fields), ctx.time));
  // Goes straight to `persist`, so the caller needs no right to write the counted document. Its
  // update time still moves to this commit's, and its collection is marked as touched.
  persist(ctx, *counted, target, fields);
}

Document DocumentStore::add(const ResourcePath& collection, const core::ValueMap& fields, const Caller& caller) {
  collection.requireCollection();
  for (int attempt = 0;; ++attempt) {
    const ResourcePath path = collection.child(newDocumentId());
    try {
      const auto result = commitWrites({core::Write::create(path, fields)}, caller, true);
      return Document{path, fields, result.commitTime, result.commitTime};
    } catch (const Error& e) {
      // A taken id is retried with a fresh one. Attempts 0 to 2 may loop and attempt 3 rethrows,
      // which makes four tries; other errors leave at once.
      if (e.code() != StatusCode::AlreadyExists || attempt >= 3) throw;
    }
  }
}

std::pair<qint64, std::optional<Document>> DocumentStore::watch(const ResourcePath& document, qint64 afterSequence,
                                                                std::chrono::milliseconds timeout,
                                                                const Caller& caller) {
  // Waits without a lease or a lock, on the sequence of the whole store, so a commit to some other
  // document can end the wait too. The sequence is taken before the read, so the document is at
  // least as new as the number returned with it.
  const qint64 sequence = changes_.waitAfter(afterSequence, timeout);
  return {sequence, get(document, caller)};
}

QString DocumentStore::newDocumentId() {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString id(20, Qt::Uninitialized);
  auto* random = QRandomGenerator::system();
  // `bounded(62)` yields 0 to 61, covering the 26 + 26 + 10 letters and digits and stopping short
  // of the literal's closing NUL.
  for (auto& c : id) c = QLatin1Char(kAlphabet[random->bounded(62)]);
  return id;
}

}  // namespace oravel::backend
