/*
 * Turns HTTP requests under /v1/ into calls on the document store and encodes the results as JSON.
 * handle() splits the path into a database, a resource path and an optional verb, and dispatch()
 * picks the method for that combination. These methods check the request, call the store on behalf
 * of the request's caller and report failure by throwing, which handle() turns into an error body.
 * Queries and counts draw on one row budget per client origin, checked before the read and charged
 * after it. The sequence call bypasses dispatch() because it may hand back a deferred answer
 * instead of blocking.
 */
#include "backend/documents_api.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/error.h"

namespace oravel::backend {

using core::Error;
using core::ResourcePath;
using core::RestCodec;
using core::StatusCode;

namespace {

// These are listed so that handle() still splits them off the path and dispatch() can answer
// Unimplemented. Without an entry here, the text after the colon would be taken as part of the
// resource path.
const QStringList kUnsupportedVerbs = {"beginTransaction", "rollback", "listen", "write", "listCollectionIds",
                                       "partitionQuery", "batchWrite", "listDocuments"};
// Built from kUnsupportedVerbs during static initialization, so it must stay below that list in
// this source.
const QStringList kVerbs = QStringList{"batchGet", "commit", "runQuery", "runAggregationQuery", "sequence"} +
                           kUnsupportedVerbs;

// Throws in every case, so a dispatch branch that ends here needs no return value. The path is cut
// to 300 characters to keep the error message short.
[[noreturn]] void notFound(const HttpRequest& r) {
  throw Error(StatusCode::NotFound, QStringLiteral("No API call %1 %2").arg(r.method, r.path.left(300)));
}

}  // namespace

// Stored, a lone surrogate would turn into "?" without a word.
void DocumentsApi::rejectLoneSurrogates(const QJsonValue& value) {
  // Walks the value recursively and throws at the first bad string.
  const auto check = [](const QString& text) {
    if (!text.isValidUtf16())
      throw Error::invalidArgument(QStringLiteral("The request holds a lone UTF-16 surrogate, which is not valid text"));
  };
  if (value.isString()) return check(value.toString());
  if (value.isArray()) {
    for (const auto& v : value.toArray()) rejectLoneSurrogates(v);
  } else if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      // Keys are checked as well as values, since field names are text too.
      check(it.key());
      rejectLoneSurrogates(it.value());
    }
  }
}

namespace {

QJsonObject parseBody(const HttpRequest& request) {
  // An empty or blank body counts as {}, so a missing field is reported by the calling method's
  // own check and not as malformed JSON.
  if (request.body.trimmed().isEmpty()) return {};
  if (!request.body.isValidUtf8()) throw Error::invalidArgument(QStringLiteral("The request body is not valid UTF-8"));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
  if (error.error != QJsonParseError::NoError)
    throw Error::invalidArgument(QStringLiteral("Malformed JSON at offset %1: %2").arg(error.offset).arg(error.errorString()));
  if (!doc.isObject()) throw Error::invalidArgument(QStringLiteral("The request body must be a JSON object"));
  DocumentsApi::rejectLoneSurrogates(doc.object());
  return doc.object();
}

// Shared by runQuery and runAggregationQuery so that both hold to the same limit. Exactly
// kMaxFilters filters still pass.
core::Query boundedQuery(core::Query query) {
  if (query.filters.size() > DocumentsApi::kMaxFilters)
    throw Error::invalidArgument(QStringLiteral("A query may have at most %1 filters").arg(DocumentsApi::kMaxFilters));
  return query;
}

// Refuses these keys instead of ignoring them, because a client that asked for a transaction or a
// past read time would otherwise take an ordinary read for the one it wanted. Presence alone is
// enough: a null value is refused too.
void rejectTransactions(const QJsonObject& body) {
  for (const char* key : {"transaction", "newTransaction", "readTime"}) {
    if (body.contains(QLatin1String(key)))
      throw Error::invalidArgument(QStringLiteral("\"%1\" is not supported by this server").arg(QLatin1String(key)));
  }
}

// Reads the optional conditions from the URL. With neither parameter present the precondition
// stays as constructed; with both present both are set.
core::Precondition preconditionFrom(const HttpRequest& request) {
  core::Precondition pre;
  if (request.query.contains("currentDocument.exists")) {
    const QString v = request.query.value("currentDocument.exists");
    // Only the exact lower-case words are accepted. Reading "True" or "1" as false would silently
    // turn the condition around.
    if (v != u"true" && v != u"false") throw Error::invalidArgument(QStringLiteral("currentDocument.exists must be true or false"));
    pre.exists = v == u"true";
  }
  if (request.query.contains("currentDocument.updateTime")) {
    pre.updateTime = core::Timestamp::parse(request.query.value("currentDocument.updateTime"));
    if (!pre.updateTime) throw Error::invalidArgument(QStringLiteral("Invalid currentDocument.updateTime"));
  }
  return pre;
}

// Gives none when the parameter is absent, which callers must keep apart from a list: project()
// returns the whole document for none and only the named fields for a list.
std::optional<QList<core::FieldPath>> fieldPathsParam(const HttpRequest& request, const QString& name) {
  if (!request.query.contains(name)) return std::nullopt;
  QList<core::FieldPath> paths;
  const QStringList values = request.query.values(name);
  for (auto it = values.crbegin(); it != values.crend(); ++it) paths.append(core::FieldPath::parse(*it));  // QMultiMap keeps newest first
  return paths;
}

// Keeps only the fields the mask names, rebuilding them at their own paths. A named field the
// document lacks is left out without an error, so a mask that matches nothing gives a document
// with no fields. Path and times are untouched.
core::Document project(core::Document doc, const std::optional<QList<core::FieldPath>>& mask) {
  if (!mask) return doc;
  core::ValueMap kept;
  for (const auto& f : *mask) {
    if (const auto v = f.lookup(doc.fields)) f.assign(kept, *v);
  }
  doc.fields = std::move(kept);
  return doc;
}

QString now() { return core::Timestamp::now().toString(); }

Caller callerOf(const HttpRequest& request) {
  Caller caller;
  caller.origin = request.clientOrigin;
  // The scheme is matched without regard to case, and 7 is the length of "Bearer " with its space.
  // With another scheme the token stays unset and the caller is known by its origin alone.
  if (request.authorization.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive))
    caller.bearerToken = request.authorization.mid(7).trimmed();
  return caller;
}

}  // namespace

// What handle() reads from the URL. An empty verb means a plain call on the resource, where the
// HTTP method alone selects the action.
struct DocumentsApi::Target {
  core::DatabaseName db;
  ResourcePath path;
  QString verb;
};

// Until this is called there is no limiter and queries are not metered. It swaps the limiter
// without a lock and starts its counts afresh, so it must not run while requests are being
// handled. The second argument is the one-minute window in milliseconds.
void DocumentsApi::setQueryBudget(qint64 rowsPerMinute) {
  queryBudget_ = std::make_unique<RateLimiter>(rowsPerMinute, 60 * 1000);
}

// Called before a query runs. Requests without a client origin are not metered, and charge()
// applies the same test, so the two must change together.
void DocumentsApi::requireBudget(const HttpRequest& request) const {
  if (!queryBudget_ || request.clientOrigin.isEmpty()) return;
  try {
    queryBudget_->require(request.clientOrigin, QDateTime::currentMSecsSinceEpoch());
  } catch (const Error&) {
    // Replaces the limiter's own error with one that speaks of queries, and sets HTTP status 429
    // explicitly.
    throw Error(StatusCode::ResourceExhausted,
                QStringLiteral("This client's queries have read too much this minute; try again shortly"), 429);
  }
}

// Called after the read, because the number of rows is known only then. The minimum of 1 makes a
// query that finds nothing cost something, so repeating it still uses up the budget.
void DocumentsApi::charge(const HttpRequest& request, qint64 rows) const {
  if (queryBudget_ && !request.clientOrigin.isEmpty())
    queryBudget_->add(request.clientOrigin, QDateTime::currentMSecsSinceEpoch(), std::max<qint64>(1, rows));
}

// The numeric code appears both in the body and as the HTTP status; both come from the same error,
// so they agree.
HttpResponse DocumentsApi::errorResponse(const Error& error) {
  const QJsonObject body{{"error", QJsonObject{{"code", error.httpStatus()},
                                               {"message", error.message()},
                                               {"status", error.statusName()}}}};
  return {error.httpStatus(), QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

HttpResponse DocumentsApi::handle(const HttpRequest& request) {
  try {
    if (!request.path.startsWith(QLatin1String("/v1/"))) notFound(request);
    // Drops the four characters of "/v1/".
    QString rest = request.path.mid(4);
    Target target;
    const qsizetype colon = rest.lastIndexOf(u':');
    // A colon may also belong to an id, so the suffix is split off only when it is a known verb. A
    // path ending in "posts/a:runQuery" gives the verb "runQuery" and leaves "posts/a", while
    // "posts/a:b" stays whole because "b" is no verb.
    if (colon > 0 && kVerbs.contains(rest.mid(colon + 1))) {
      target.verb = rest.mid(colon + 1);
      rest.truncate(colon);
    }
    target.path = RestCodec::decodeName(rest, &target.db);
    // Other methods or paths with this verb fall through to dispatch(), which answers them with
    // NotFound.
    if (target.verb == u"sequence" && request.method == u"GET" && target.path.isRoot()) {
      std::shared_ptr<DeferredAnswer> deferred;
      const QJsonValue result = sequence(request, deferred);
      // When `deferred` is set, the result is just an empty object, and the real answer is
      // produced later by the deferred object.
      HttpResponse response{200, QJsonDocument(result.toObject()).toJson(QJsonDocument::Compact)};
      response.deferred = std::move(deferred);
      return response;
    }
    const QJsonValue result = dispatch(request, target);
    // A JSON document has an array or an object at its top, so the result's kind decides which
    // constructor to use; batchGet and the query calls return arrays.
    const QByteArray body = result.isArray() ? QJsonDocument(result.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(result.toObject()).toJson(QJsonDocument::Compact);
    return {200, body};
  } catch (const Error& e) {
    return errorResponse(e);
  } catch (const std::exception& e) {
    // Reached by exceptions that are not Error, such as those of the standard library; they are
    // reported as Internal with their own text.
    return errorResponse(Error(StatusCode::Internal, QStringLiteral("Internal error: %1").arg(QString::fromUtf8(e.what()))));
  }
}

QJsonValue DocumentsApi::dispatch(const HttpRequest& request, const Target& target) {
  const QString& m = request.method;
  // Tested before the method, so an unsupported verb gets the same answer whether it came by GET
  // or POST.
  if (kUnsupportedVerbs.contains(target.verb))
    throw Error(StatusCode::Unimplemented, QStringLiteral("%1 is not supported by this server").arg(target.verb));
  // This branch takes plain resource calls and verbs sent with a method other than POST. The
  // latter are refused first, so the four tests below see only an empty verb.
  if (target.verb.isEmpty() || m != u"POST") {
    if (!target.verb.isEmpty()) notFound(request);
    if (m == u"GET" && target.path.isDocument()) return getDocument(request, target);
    if (m == u"POST" && target.path.isCollection()) return createDocument(request, target);
    if (m == u"PATCH" && target.path.isDocument()) return patchDocument(request, target);
    if (m == u"DELETE" && target.path.isDocument()) return deleteDocument(request, target);
    notFound(request);
  }
  if (target.verb == u"batchGet" && target.path.isRoot()) return batchGet(request, target);
  if (target.verb == u"commit" && target.path.isRoot()) return commit(request, target);
  // A query runs from the root or from a document, whose subcollections it reads; the collection
  // itself is named in the query body, so a collection path is refused.
  if (target.verb == u"runQuery" && !target.path.isCollection()) return runQuery(request, target);
  if (target.verb == u"runAggregationQuery" && !target.path.isCollection()) return runAggregationQuery(request, target);
  notFound(request);
}

QJsonValue DocumentsApi::getDocument(const HttpRequest& request, const Target& target) {
  const auto mask = fieldPathsParam(request, "mask.fieldPaths");
  const auto doc = store_.get(target.path, callerOf(request));
  if (!doc) throw Error(StatusCode::NotFound, QStringLiteral("Document not found: %1").arg(target.path.toString()));
  return RestCodec::encodeDocument(target.db, project(*doc, mask));
}

QJsonValue DocumentsApi::createDocument(const HttpRequest& request, const Target& target) {
  const QJsonObject body = parseBody(request);
  // The new id comes from the documentId parameter or from the store, so a name in the body could
  // only contradict it.
  if (body.contains(u"name")) throw Error::invalidArgument(QStringLiteral("A new document must not carry a name"));
  const core::Document incoming = RestCodec::decodeDocument(body);
  const Caller caller = callerOf(request);
  const auto mask = fieldPathsParam(request, "mask.fieldPaths");
  // An absent and an empty documentId are treated alike: the store picks the id.
  if (!request.query.contains("documentId") || request.query.value("documentId").isEmpty())
    return RestCodec::encodeDocument(target.db, project(store_.add(target.path, incoming.fields, caller), mask));
  const ResourcePath path = target.path.child(request.query.value("documentId"));
  const auto result = store_.commit({core::Write::create(path, incoming.fields)}, caller);
  // The write only sets the fields sent, so the answer is put together from them without a second
  // read. A new document was created and last updated at the same moment, hence the commit time
  // twice.
  return RestCodec::encodeDocument(target.db,
                                   project(core::Document{path, incoming.fields, result.commitTime, result.commitTime}, mask));
}

QJsonValue DocumentsApi::patchDocument(const HttpRequest& request, const Target& target) {
  const QJsonObject body = parseBody(request);
  const core::Document incoming = RestCodec::decodeDocument(body);
  // The name is optional, but when given it must agree with the URL, which alone decides what is
  // written.
  if (body.contains(u"name") && !(incoming.path == target.path))
    throw Error::invalidArgument(QStringLiteral("The document name does not match the URL"));
  core::Write write = core::Write::set(target.path, incoming.fields);
  // Two masks are in play: updateMask goes into the write, while mask below only trims the answer
  // and has no effect on what is stored.
  write.updateMask = fieldPathsParam(request, "updateMask.fieldPaths");
  write.precondition = preconditionFrom(request);
  const Caller caller = callerOf(request);
  const auto mask = fieldPathsParam(request, "mask.fieldPaths");
  // The answer is what this write made, read from the commit itself: a
  // document the caller may write but not read (a counter shard) is still
  // answered, and a later commit cannot change what it says.
  const auto result = store_.commit({write}, caller);
  const DocumentStore::WriteResult& written = result.writeResults.first();
  // WriteResult has no fields only after a delete, which a set is not, so this guards the
  // dereference below.
  if (!written.fields) throw Error(StatusCode::Internal, QStringLiteral("The write left no document"));
  return RestCodec::encodeDocument(
      target.db, project(core::Document{target.path, *written.fields, written.createTime, written.updateTime}, mask));
}

QJsonValue DocumentsApi::deleteDocument(const HttpRequest& request, const Target& target) {
  core::Write write = core::Write::remove(target.path);
  // A condition from the URL travels with the write, so the store judges it as part of the commit
  // and not in a separate read beforehand.
  write.precondition = preconditionFrom(request);
  store_.commit({write}, callerOf(request));
  return QJsonObject{};
}

QJsonValue DocumentsApi::batchGet(const HttpRequest& request, const Target& target) {
  const QJsonObject body = parseBody(request);
  rejectTransactions(body);
  if (!body.value(u"documents").isArray()) throw Error::invalidArgument(QStringLiteral("documents must be an array"));
  QList<ResourcePath> paths;
  QStringList names;
  for (const auto& n : body.value(u"documents").toArray()) {
    if (!n.isString()) throw Error::invalidArgument(QStringLiteral("documents must hold names"));
    paths.append(RestCodec::decodeName(n.toString()).requireDocument());
    // Keeps the name as the client wrote it, so a missing document is reported under the same
    // text. `paths` and `names` grow together, and the loop below relies on docs[i] belonging to
    // names[i].
    names.append(n.toString());
  }
  std::optional<QList<core::FieldPath>> mask;
  if (body.contains(u"mask")) mask = RestCodec::decodeFieldPaths(body.value(u"mask"));
  const auto docs = store_.getAll(paths, callerOf(request));
  QJsonArray out;
  // Taken once after the read, so all entries of the answer carry the same time.
  const QString readTime = now();
  for (qsizetype i = 0; i < docs.size(); ++i) {
    if (docs[i]) {
      out.append(QJsonObject{{"found", RestCodec::encodeDocument(target.db, project(*docs[i], mask))}, {"readTime", readTime}});
    } else {
      out.append(QJsonObject{{"missing", names[i]}, {"readTime", readTime}});
    }
  }
  return out;
}

QJsonValue DocumentsApi::commit(const HttpRequest& request, const Target& target) {
  const QJsonObject body = parseBody(request);
  rejectTransactions(body);
  const QJsonValue list = body.value(u"writes");
  // A missing list is accepted and gives an empty list of writes, while another type is refused,
  // since toArray() would quietly turn it into an empty list.
  if (!list.isUndefined() && !list.isArray()) throw Error::invalidArgument(QStringLiteral("writes must be an array"));
  QList<core::Write> writes;
  for (const auto& w : list.toArray()) writes.append(RestCodec::decodeWrite(w));
  const auto result = store_.commit(writes, callerOf(request));
  QJsonArray writeResults;
  for (const auto& r : result.writeResults) {
    QJsonObject item{{"updateTime", r.updateTime.toString()}};
    // The key is left out when the write had no transforms, so clients see no empty array.
    if (!r.transformResults.isEmpty()) {
      QJsonArray values;
      for (const auto& v : r.transformResults) values.append(RestCodec::encodeValue(v));
      item["transformResults"] = values;
    }
    writeResults.append(item);
  }
  return QJsonObject{{"writeResults", writeResults}, {"commitTime", result.commitTime.toString()}};
}

QJsonValue DocumentsApi::runQuery(const HttpRequest& request, const Target& target) {
  const QJsonObject body = parseBody(request);
  rejectTransactions(body);
  if (!body.contains(u"structuredQuery")) throw Error::invalidArgument(QStringLiteral("structuredQuery is required"));
  const core::Query query = boundedQuery(RestCodec::decodeStructuredQuery(body.value(u"structuredQuery"), target.path));
  requireBudget(request);
  const auto docs = store_.runQuery(query, callerOf(request));
  // Skipped rows are charged as well as returned ones, since the store has to pass over them: an
  // offset of 1000 with 10 documents returned costs 1010.
  charge(request, docs.size() + query.offset);
  QJsonArray out;
  const QString readTime = now();
  for (const auto& d : docs) out.append(QJsonObject{{"document", RestCodec::encodeDocument(target.db, d)}, {"readTime", readTime}});
  // An empty result still answers with one entry that holds only the read time, so a client must
  // look for "document" before using an entry.
  if (out.isEmpty()) out.append(QJsonObject{{"readTime", readTime}});
  return out;
}

QJsonValue DocumentsApi::runAggregationQuery(const HttpRequest& request, const Target& target) {
  const QJsonObject body = parseBody(request);
  rejectTransactions(body);
  const QJsonValue aggregationJson = body.value(u"structuredAggregationQuery");
  if (!aggregationJson.isObject()) throw Error::invalidArgument(QStringLiteral("structuredAggregationQuery is required"));
  const QJsonObject aggregation = aggregationJson.toObject();
  const QJsonArray aggregations = aggregation.value(u"aggregations").toArray();
  if (aggregations.isEmpty()) throw Error::invalidArgument(QStringLiteral("aggregations must name at least one count"));
  if (aggregations.size() > kMaxAggregations)
    throw Error::invalidArgument(QStringLiteral("A request may have at most %1 aggregations").arg(kMaxAggregations));
  core::Query query = boundedQuery(RestCodec::decodeStructuredQuery(aggregation.value(u"structuredQuery"), target.path));
  QJsonObject fields;
  const Caller caller = callerOf(request);
  requireBudget(request);
  for (qsizetype i = 0; i < aggregations.size(); ++i) {
    const QJsonObject a = aggregations[i].toObject();
    if (!a.value(u"count").isObject())
      throw Error::invalidArgument(QStringLiteral("Only count aggregations are supported"));
    // Works on a copy, so that the upTo of one aggregation does not limit the next.
    core::Query counted = query;
    if (a.value(u"count").toObject().contains(u"upTo")) {
      // Wrapped as an integer value so that the codec's rules for integers apply here too, instead
      // of a second parser.
      const qint64 upTo = RestCodec::decodeValue(QJsonObject{{"integerValue", a.value(u"count")["upTo"]}}).toInteger();
      if (upTo <= 0) throw Error::invalidArgument(QStringLiteral("count.upTo must be positive"));
      // The tighter bound wins: a query limit of 50 with upTo 10 counts to at most 10, and with
      // upTo 80 to at most 50.
      counted.limit = counted.limit ? std::min(*counted.limit, upTo) : upTo;
    }
    // The default name follows the position among all aggregations, counted from 1: if only the
    // third has no alias, it is called field_3. An alias that is present but not a string reads as
    // empty and is refused below.
    const QString alias = a.contains(u"alias") ? a.value(u"alias").toString() : QStringLiteral("field_%1").arg(i + 1);
    if (alias.isEmpty()) throw Error::invalidArgument(QStringLiteral("An aggregation alias must not be empty"));
    const qint64 n = store_.count(counted, caller);
    // Charged for each count as it finishes, so counts already made stay charged when a later
    // aggregation turns out to be invalid.
    charge(request, n);
    fields.insert(alias, RestCodec::encodeValue(core::Value::integer(n)));
  }
  return QJsonArray{QJsonObject{{"result", QJsonObject{{"aggregateFields", fields}}}, {"readTime", now()}}};
}

void DocumentsApi::stopWaiting() {
  // The flag must be set before the interrupt. In the other order a waiter could take its
  // interruption mark after the interrupt, still see the flag unset and sleep until its timeout.
  stopping_ = true;
  store_.changes().interrupt();
}

// An empty result means the wait is about every commit. The limit counts names as sent, repeats
// included, while the set drops the repeats.
QSet<QString> DocumentsApi::watchedCollections(const HttpRequest& request) {
  const QStringList named = request.query.values(QStringLiteral("collection"));
  if (named.size() > kMaxWatchedCollections)
    throw Error::invalidArgument(QStringLiteral("A wait may name at most %1 collections").arg(kMaxWatchedCollections));
  QSet<QString> collections;
  for (const QString& name : named) {
    const ResourcePath path = ResourcePath::parse(name);
    if (!path.isCollection())
      throw Error::invalidArgument(QStringLiteral("collection must name a collection, such as posts or posts/ID/responses"));
    collections.insert(path.toString());
  }
  return collections;
}

QJsonObject DocumentsApi::sequenceAnswer(const ChangeSignal::Since& since) {
  // Sent as a string because many JSON readers hold numbers as doubles, which are exact only up to
  // 2^53.
  QJsonObject body{{"sequence", QString::number(since.sequence)}};
  if (since.collections) body.insert("collections", QJsonArray::fromStringList(*since.collections));
  return body;
}

QJsonValue DocumentsApi::sequence(const HttpRequest& request, std::shared_ptr<DeferredAnswer>& deferredOut) {
  // Reads a whole number that is not negative, or the fallback when the parameter is absent. One
  // trailing "s" is dropped, so a timeout of "30s" reads as 30.
  const auto number = [&](const char* name, qint64 fallback) {
    if (!request.query.contains(QLatin1String(name))) return fallback;
    bool ok = false;
    QString text = request.query.value(QLatin1String(name));
    if (text.endsWith(u's')) text.chop(1);
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0) throw Error::invalidArgument(QStringLiteral("%1 must be a whole number").arg(QLatin1String(name)));
    return v;
  };
  ChangeSignal& changes = store_.changes();
  // A wait that names collections is about them alone: it sleeps through
  // commits to others, and its answer names those of them that changed.
  const auto collections = std::make_shared<const QSet<QString>>(watchedCollections(request));
  const bool scoped = !collections->isEmpty();
  // Without a mark there is nothing to wait for. The client gets the current sequence, which it
  // can send as "after" next time.
  if (!request.query.contains("after")) return QJsonObject{{"sequence", QString::number(changes.current())}};
  const qint64 after = number("after", 0);
  // The default of 30 seconds passes through the cap as well as a requested time.
  const std::chrono::seconds timeout(std::min<qint64>(number("timeout", 30), kMaxWaitSeconds));
  // Looks from the client's own mark, not from lookedThrough, so the answer covers everything
  // since that mark, however often the wait has looked in between.
  const auto answer = [&changes, collections, scoped, after] {
    return scoped ? sequenceAnswer(changes.since(after, *collections))
                  : QJsonObject{{"sequence", QString::number(changes.current())}};
  };
  // Whether the commits after the mark concern this wait; it remembers how
  // far it has looked, so each later look reads only newer commits.
  auto concerned = [&changes, collections, scoped, lookedThrough = after]() mutable {
    if (!scoped) return changes.current() > lookedThrough;
    const ChangeSignal::Since since = changes.since(lookedThrough, *collections);
    // With a mark of 5 and commits 6 and 7 to other collections, this moves to 7 and the next look
    // starts after it.
    lookedThrough = since.sequence;
    return since.concerns();
  };
  // Answers at once during a stop, or when a relevant commit came before the request did; waiting
  // then could miss a change that has already happened.
  if (stopping_ || concerned()) return answer();
  if (request.mayDefer) {
    // The server keeps the connection without a thread and answers
    // from the change signal.
    auto deferred = std::make_shared<DeferredAnswer>();
    deferred->after = after;
    deferred->until = std::chrono::steady_clock::now() + timeout;
    // Moved after the check above has run, so it keeps the progress made there. An unscoped wait
    // leaves this unset and carries just the mark in `after`.
    if (scoped) deferred->concerned = std::move(concerned);
    // Builds the body when called, not now, so it reports the sequence as it stands at that
    // moment.
    deferred->answer = [answer] { return HttpResponse{200, QJsonDocument(answer()).toJson(QJsonDocument::Compact)}; };
    deferredOut = std::move(deferred);
    return QJsonObject{};
  }
  // A stop interrupts the wait; the mark taken before the check catches a
  // stop that lands between the check and the wait.
  const quint64 interruptions = changes.interruptions();
  if (!stopping_) changes.waitAfter(after, timeout, interruptions, scoped ? collections.get() : nullptr);
  // The same answer serves a commit, a timeout and a stop; the client tells them apart by
  // comparing the sequence, or the collections named, with what it asked for.
  return answer();
}

}  // namespace oravel::backend
