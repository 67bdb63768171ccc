#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <atomic>

#include "backend/document_store.h"
#include "backend/functions/rate_limiter.h"
#include "backend/http_exchange.h"
#include "core/error.h"
#include "core/rest_codec.h"

namespace oravel::backend {

// The document store's REST API (Firestore v1 subset) over a DocumentStore:
// get, batchGet, create, patch, delete, commit, runQuery,
// runAggregationQuery, and the commit-sequence extension
// (GET …/documents:sequence). Every failure leaves as the protocol's error
// JSON from one place. Access checks happen inside the store, before every
// read and write. Thread-safe.
class DocumentsApi {
 public:
  explicit DocumentsApi(DocumentStore& store) : store_(store) {}

  // What one client origin may make queries and counts visit per minute,
  // in documents; beyond it they answer RESOURCE_EXHAUSTED. Before serving.
  void setQueryBudget(qint64 rowsPerMinute);

  HttpResponse handle(const HttpRequest& request);

  // Ends pending sequence waits at once (server stop) and makes new ones
  // answer without waiting, until `resumeWaiting` (server start).
  void stopWaiting();
  void resumeWaiting() { stopping_ = false; }

  static HttpResponse errorResponse(const core::Error& error);
  // Throws Error(INVALID_ARGUMENT) when a string or key of `value` holds a
  // lone UTF-16 surrogate (an unpaired escape), which has no UTF-8 form.
  static void rejectLoneSurrogates(const QJsonValue& value);

  static constexpr int kMaxWaitSeconds = 60;
  static constexpr int kMaxWatchedCollections = 100;
  // Work one request may ask for: each filter becomes SQL conditions, each
  // aggregation a count over the whole range.
  static constexpr int kMaxFilters = 100;
  static constexpr int kMaxAggregations = 5;

 private:
  struct Target;
  QJsonValue dispatch(const HttpRequest& request, const Target& target);
  QJsonValue getDocument(const HttpRequest& request, const Target& target);
  QJsonValue createDocument(const HttpRequest& request, const Target& target);
  QJsonValue patchDocument(const HttpRequest& request, const Target& target);
  QJsonValue deleteDocument(const HttpRequest& request, const Target& target);
  QJsonValue batchGet(const HttpRequest& request, const Target& target);
  QJsonValue commit(const HttpRequest& request, const Target& target);
  QJsonValue runQuery(const HttpRequest& request, const Target& target);
  QJsonValue runAggregationQuery(const HttpRequest& request, const Target& target);
  QJsonValue sequence(const HttpRequest& request, std::shared_ptr<DeferredAnswer>& deferredOut);
  // The `collection` parameters of a change wait, checked.
  static QSet<QString> watchedCollections(const HttpRequest& request);
  static QJsonObject sequenceAnswer(const ChangeSignal::Since& since);

  // Checks the client's query budget before the work; `charge` records its weight after.
  void requireBudget(const HttpRequest& request) const;
  void charge(const HttpRequest& request, qint64 rows) const;

  DocumentStore& store_;
  std::atomic<bool> stopping_ = false;
  std::unique_ptr<RateLimiter> queryBudget_;
};

}  // namespace oravel::backend
