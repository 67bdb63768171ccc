#pragma once

#include "core/document.h"
#include "core/field_path.h"
#include "core/query.h"
#include "core/rest_codec.h"
#include "core/write.h"

#include <QObject>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;

// The document store as the app reaches it: reads, writes, queries, counts
// and atomic commits over the store's REST protocol. Every failure is a
// ClientError. After each of this app's own writes it announces the
// collections it touched, so live lists can re-run at once.
class DocumentStoreService : public QObject {
    Q_OBJECT
public:
    explicit DocumentStoreService(BackendConnection& connection, QObject* parent = nullptr);

    // Absent when no document has that path.
    QCoro::Task<std::optional<core::Document>> get(core::ResourcePath document);
    // Creates a document with a new id in the collection; returns the id.
    QCoro::Task<QString> add(core::ResourcePath collection, core::ValueMap fields);
    QCoro::Task<> set(core::ResourcePath document, core::ValueMap fields);
    // Keeps the fields not named; Increment values are applied by the store.
    QCoro::Task<> merge(core::ResourcePath document, core::ValueMap fields);
    // Changes only the named (dotted) fields; fails with NOT_FOUND when the
    // document does not exist.
    QCoro::Task<> update(core::ResourcePath document, QList<QPair<core::FieldPath, core::Value>> changes);
    QCoro::Task<> remove(core::ResourcePath document);
    // Applies the writes in order, all or nothing.
    QCoro::Task<> commit(QList<core::Write> writes);

    // Results that come back unchanged from `known` (the same document at
    // the same version) are those documents, not decoded again: a live list
    // re-run for its next page decodes only that page.
    QCoro::Task<QList<core::Document>> query(core::Query query, QList<core::Document> known = {});
    QCoro::Task<qint64> count(core::Query query);

signals:
    // Collection paths ("posts", "posts/x/responses") this app just wrote to.
    void wroteTo(const QStringList& collections);

private:
    QString documentUrl(const core::ResourcePath& path) const;
    QString parentUrl(const core::ResourcePath& parent) const;
    QString documentsRoot() const;
    core::DatabaseName database() const;

    BackendConnection& connection_;
};

}  // namespace oravel
