#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "backend/access_policy.h"
#include "backend/change_signal.h"
#include "backend/field_index.h"
#include "core/document.h"
#include "core/query.h"
#include "core/write.h"

namespace oravel::backend {

class SqliteConnection;
class SqliteStatement;
class SqliteTransaction;
class QueryCompiler;
}  // namespace oravel::backend
class QLockFile;
namespace oravel::backend {

// The document store engine: collections and documents at any depth, kept
// in one SQLite database (WAL mode) under a data folder. Commits are atomic
// and serialized; reads run in parallel on their own connections. Every read
// and write passes the access policy first. Thread-safe.
class DocumentStore {
 public:
  struct Options {
    QString directory;                                // created when missing
    QList<FieldIndex> indexes = FieldIndex::defaults();
    int readers = 4;                                  // parallel read connections
    // Queries and counts of clients (not the server's own) that no index
    // serves are refused, naming the index they need: one such request
    // reads the whole collection.
    bool clientQueriesNeedIndexes = false;
  };

  struct WriteResult {
    core::Timestamp updateTime;
    QList<core::Value> transformResults;
    std::optional<core::ValueMap> fields;  // the document as the write left it; none after a delete
    core::Timestamp createTime;            // of the document the write left
  };
  struct CommitResult {
    core::Timestamp commitTime;
    QList<WriteResult> writeResults;
    qint64 sequence = 0;
  };

  // Opens or creates the store; throws Error(INTERNAL) when it cannot.
  explicit DocumentStore(Options options);
  ~DocumentStore();
  DocumentStore(const DocumentStore&) = delete;
  DocumentStore& operator=(const DocumentStore&) = delete;

  // Replaces the access policy (default: allow all). Not while serving.
  void setAccessPolicy(std::shared_ptr<const AccessPolicy> policy);

  std::optional<core::Document> get(const core::ResourcePath& document, const Caller& caller = Caller::serverSide());
  // Reads several documents from one snapshot.
  QList<std::optional<core::Document>> getAll(const QList<core::ResourcePath>& documents,
                                              const Caller& caller = Caller::serverSide());
  QList<core::Document> runQuery(const core::Query& query, const Caller& caller = Caller::serverSide());
  qint64 count(const core::Query& query, const Caller& caller = Caller::serverSide());

  // Applies the writes in order, all or nothing.
  CommitResult commit(const QList<core::Write>& writes, const Caller& caller = Caller::serverSide());
  // Creates a document with a new 20-character id in `collection`.
  core::Document add(const core::ResourcePath& collection, const core::ValueMap& fields,
                     const Caller& caller = Caller::serverSide());

  // The commit sequence, for change waiters.
  ChangeSignal& changes() { return changes_; }
  // Waits until a commit after `afterSequence` (or the timeout) and then
  // reads the document: one step of watching it.
  std::pair<qint64, std::optional<core::Document>> watch(const core::ResourcePath& document, qint64 afterSequence,
                                                         std::chrono::milliseconds timeout,
                                                         const Caller& caller = Caller::serverSide());

  // The collections under any document whose id is `documentId`, found by
  // index: "posts/p1/responses/r1/replies" for "r1", and so on.
  QList<core::ResourcePath> collectionsUnder(const QString& documentId);

  // The index fields a query needs when no configured index serves it
  // (an equality prefix, then its orderings), else none.
  std::optional<QList<core::FieldPath>> missingIndex(const core::Query& query) const;

  static QString newDocumentId();
  static constexpr qint64 kMaxDocumentBytes = 1 << 20;
  static constexpr int kMaxWritesPerCommit = 500;

 private:
  class ReaderLease;
  struct WriteContext;
  ReaderLease lease();
  std::optional<core::Document> load(SqliteConnection& db, const core::ResourcePath& path) const;
  CommitResult commitWrites(const QList<core::Write>& writes, const Caller& caller, bool generatedId);
  WriteResult applyWrite(WriteContext& ctx, const core::Write& write, bool checked);
  // Writers take the open transaction: nothing reaches the database outside one.
  qint64 advanceSequence(SqliteTransaction& transaction, core::Timestamp time);
  void persist(WriteContext& ctx, const core::ResourcePath& path, const std::optional<core::Document>& before,
               const std::optional<core::ValueMap>& after);
  void updateCountedDocument(WriteContext& ctx, const core::ResourcePath& shard,
                             const std::optional<core::Document>& before, const std::optional<core::ValueMap>& after);
  void authorize(AccessRequest request) const;
  void requireIndex(const core::Query& query, const Caller& caller) const;
  void createSchema();
  void migrateSchema(SqliteTransaction& transaction);
  void bindKeys(SqliteStatement& stmt, int first, const core::ValueMap& fields) const;

  Options options_;
  std::unique_ptr<QLockFile> lock_;
  std::shared_ptr<const AccessPolicy> policy_;
  std::unique_ptr<QueryCompiler> compiler_;
  QList<core::FieldPath> keyFields_;  // every indexed field, once, in column order
  QString insertSql_, updateSql_;
  std::mutex writeMutex_;
  std::unique_ptr<SqliteConnection> writer_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
  QString databasePath_;
  qint64 lastCommitMicros_ = 0;
  ChangeSignal changes_;
};

}  // namespace oravel::backend
