/*
 * Turns document operations into REST requests and decodes the answers. Paths become addresses
 * under the documents root, RestCodec converts the bodies, and the connection's transport carries
 * them. The set, merge, update and remove calls each wrap one write and go through commit(), while
 * add() posts to the collection itself. Both routes announce the touched collections once the
 * store has answered without an error. Core errors raised on the way are converted to ClientError,
 * and the transport's own ClientErrors pass through, except that get() reads NotFound as an absent
 * document.
 */
#include "platform/backend/document_store_service.h"

#include "core/error.h"
#include "platform/backend/client_error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QUrlQuery>

namespace oravel {

using core::ResourcePath;

DocumentStoreService::DocumentStoreService(BackendConnection& connection, QObject* parent)
    : QObject(parent)
    , connection_(connection)
{
}

QString DocumentStoreService::documentsRoot() const
{
    // Asked of the connection on every call, so no copy is held here that could fall behind its
    // endpoints.
    return connection_.endpoints().documents.toString();
}

namespace {

// A document keeps its update time until its content changes; the creation
// time tells a document deleted and written again apart.
bool sameVersion(const core::Document& known, const QJsonObject& json)
{
    // Both times must parse and both must match. A missing or unreadable time counts as a
    // different version, which costs a decode but never keeps a stale document.
    const auto updated = core::Timestamp::parse(json.value(QStringLiteral("updateTime")).toString());
    const auto created = core::Timestamp::parse(json.value(QStringLiteral("createTime")).toString());
    return updated && created && *updated == known.updateTime && *created == known.createTime;
}

}  // namespace

core::DatabaseName DocumentStoreService::database() const
{
    // Only the project is set; the other parts of the name keep their defaults.
    core::DatabaseName name;
    name.project = connection_.endpoints().projectId;
    return name;
}

QString DocumentStoreService::documentUrl(const ResourcePath& path) const
{
    // Ids are validated path segments; each is still percent-encoded so no
    // id can change the shape of the address.
    QStringList encoded;
    // The separating slashes are added after encoding, so a slash inside a segment turns into %2F
    // and stays part of that segment: "a b" becomes "a%20b".
    for (const QString& segment : path.segments())
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return documentsRoot() + QLatin1Char('/') + encoded.join(QLatin1Char('/'));
}

QString DocumentStoreService::parentUrl(const ResourcePath& parent) const
{
    // documentUrl() puts a slash after the root, so a query on the root would otherwise end in
    // "/:runQuery" instead of ":runQuery".
    return parent.isRoot() ? documentsRoot() : documentUrl(parent);
}

QCoro::Task<std::optional<core::Document>> DocumentStoreService::get(ResourcePath document)
{
    try {
        // Checked inside the try, so a path that does not name a document reaches the caller as a
        // ClientError and no request is sent.
        document.requireDocument();
        const QJsonValue answer = co_await connection_.transport().send(RestTransport::Request::get(QUrl(documentUrl(document))));
        co_return core::RestCodec::decodeDocument(answer.toObject());
    } catch (const ClientError& error) {
        // Absence is an ordinary result here. Every other failure, being offline included, is
        // rethrown so that it is not mistaken for a missing document.
        if (error.code() == ClientError::Code::NotFound)
            co_return std::nullopt;
        throw;
    } catch (const core::Error& error) {
        throw ClientError::fromCore(error);
    }
}

QCoro::Task<QString> DocumentStoreService::add(ResourcePath collection, core::ValueMap fields)
{
    // The service may be destroyed while the request is on its way; this pointer then turns null
    // and the signal is skipped.
    QPointer<DocumentStoreService> self(this);
    QString id;
    try {
        collection.requireCollection();
        const QJsonObject body{{QStringLiteral("fields"), core::RestCodec::encodeFields(fields)}};
        const QJsonValue answer =
            co_await connection_.transport().send(RestTransport::Request::post(QUrl(documentUrl(collection)), body));
        // The id comes from the document the store returns, since the request names only the
        // collection.
        id = core::RestCodec::decodeDocument(answer.toObject()).id();
    } catch (const core::Error& error) {
        throw ClientError::fromCore(error);
    }
    // A failed request has already thrown, so listeners hear only of writes that were accepted.
    // The id is returned even if the service is gone.
    if (self)
        emit wroteTo(QStringList(collection.toString()));
    co_return id;
}

// Like merge(), update() and remove() below, this is a commit of a single write, so path checks,
// error conversion and the wroteTo signal live in commit() alone.
QCoro::Task<> DocumentStoreService::set(ResourcePath document, core::ValueMap fields)
{
    QList<core::Write> writes;
    writes.append(core::Write::set(document, std::move(fields)));
    co_await commit(std::move(writes));
}

QCoro::Task<> DocumentStoreService::merge(ResourcePath document, core::ValueMap fields)
{
    QList<core::Write> writes;
    writes.append(core::Write::merge(document, fields));
    co_await commit(std::move(writes));
}

QCoro::Task<> DocumentStoreService::update(ResourcePath document, QList<QPair<core::FieldPath, core::Value>> changes)
{
    QList<core::Write> writes;
    writes.append(core::Write::update(document, changes));
    co_await commit(std::move(writes));
}

QCoro::Task<> DocumentStoreService::remove(ResourcePath document)
{
    QList<core::Write> writes;
    writes.append(core::Write::remove(document));
    co_await commit(std::move(writes));
}

QCoro::Task<> DocumentStoreService::commit(QList<core::Write> writes)
{
    QPointer<DocumentStoreService> self(this);
    QJsonArray encoded;
    QSet<QString> collections;
    // Every write is checked and encoded before anything is sent, so one bad path among several
    // stops the whole commit.
    try {
        for (const core::Write& write : writes) {
            write.document.requireDocument();
            encoded.append(core::RestCodec::encodeWrite(database(), write));
            // A set names each collection once: writes to "posts/a" and "posts/b" announce just
            // "posts". The order of the names is not fixed.
            collections.insert(write.document.parent().toString());
        }
    } catch (const core::Error& error) {
        throw ClientError::fromCore(error);
    }
    const QJsonObject body{{QStringLiteral("writes"), encoded}};
    co_await connection_.transport().send(RestTransport::Request::post(QUrl(documentsRoot() + QStringLiteral(":commit")), body));
    if (self)
        emit wroteTo(QStringList(collections.begin(), collections.end()));
}

QCoro::Task<QList<core::Document>> DocumentStoreService::query(core::Query query, QList<core::Document> known)
{
    QList<core::Document> documents;
    try {
        const QJsonObject body{{QStringLiteral("structuredQuery"), core::RestCodec::encodeStructuredQuery(query)}};
        // Read before the wait: the service may be gone when the answer comes
        // (a transport closing fails its requests at once).
        const core::DatabaseName database = this->database();
        const QJsonValue answer = co_await connection_.transport().send(
            RestTransport::Request::post(QUrl(parentUrl(query.parent) + QStringLiteral(":runQuery")), body));
        // Maps full document names to positions in known, encoded the same way as the names in the
        // answer so the two can be compared.
        QHash<QString, qsizetype> knownByName;
        knownByName.reserve(known.size());
        for (qsizetype i = 0; i < known.size(); ++i)
            knownByName.insert(core::RestCodec::encodeName(database, known[i].path), i);
        const QJsonArray results = answer.toArray();
        documents.reserve(results.size());
        for (const QJsonValue& element : results) {
            const QJsonValue document = element.toObject().value(QStringLiteral("document"));
            // Result elements that carry no document are skipped, so the list may be shorter than
            // the answer.
            if (!document.isObject())
                continue;
            const QJsonObject json = document.toObject();
            const qsizetype at = knownByName.value(json.value(QStringLiteral("name")).toString(), -1);
            // With 20 known documents and 40 results, 20 unchanged ones are reused and 20 decoded.
            // The order is that of the answer, and known documents absent from it are dropped.
            if (at >= 0 && sameVersion(known[at], json))
                documents.append(known[at]);
            else
                documents.append(core::RestCodec::decodeDocument(json));
        }
    } catch (const core::Error& error) {
        throw ClientError::fromCore(error);
    }
    co_return documents;
}

QCoro::Task<qint64> DocumentStoreService::count(core::Query query)
{
    core::Value value;
    try {
        const QJsonObject aggregation{
            {QStringLiteral("structuredQuery"), core::RestCodec::encodeStructuredQuery(query)},
            {QStringLiteral("aggregations"),
             QJsonArray{QJsonObject{{QStringLiteral("count"), QJsonObject()}, {QStringLiteral("alias"), QStringLiteral("aggregate_0")}}}}};
        const QJsonObject body{{QStringLiteral("structuredAggregationQuery"), aggregation}};
        const QJsonValue answer = co_await connection_.transport().send(
            RestTransport::Request::post(QUrl(parentUrl(query.parent) + QStringLiteral(":runAggregationQuery")), body));
        // The key must equal the alias sent in the request above.
        const QJsonValue count = answer.toArray().first().toObject()[QStringLiteral("result")][QStringLiteral("aggregateFields")]
                                                                    [QStringLiteral("aggregate_0")];
        value = core::RestCodec::decodeValue(count);
    } catch (const core::Error& error) {
        throw ClientError::fromCore(error);
    }
    // Guards toInteger() against an answer that decoded to some other kind, reported as Internal
    // rather than as a wrong count.
    if (value.kind() != core::Value::Kind::Integer)
        throw ClientError(ClientError::Code::Internal, QStringLiteral("The count answer carries no number"));
    co_return value.toInteger();
}

}  // namespace oravel
