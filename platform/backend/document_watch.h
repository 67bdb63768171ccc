#pragma once

#include "core/document.h"
#include "platform/backend/client_error.h"

#include <QObject>
#include <QPointer>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class ChangeFeed;
class DocumentStoreService;

// The successive states of one document: read when started, read again
// whenever the store changes, and reported only when the document itself
// changed. A failed read is reported; the next change retries.
class DocumentWatch : public QObject {
    Q_OBJECT
public:
    DocumentWatch(DocumentStoreService& store, ChangeFeed& feed, core::ResourcePath document, QObject* parent = nullptr);
    ~DocumentWatch() override;

    void start();
    const std::optional<core::Document>& snapshot() const { return snapshot_; }
    bool hasLoaded() const { return loaded_; }

signals:
    // `document` is empty when no document has the path (any more).
    void changed(const std::optional<core::Document>& document);
    void failed(const ClientError& error);

private:
    void refresh();
    QCoro::Task<> read();

    DocumentStoreService& store_;
    QPointer<ChangeFeed> feed_;
    core::ResourcePath path_;
    QString collection_;  // the path of the document's collection
    std::optional<core::Document> snapshot_;
    bool started_ = false;
    bool loaded_ = false;
    bool reading_ = false;
    bool reread_ = false;
};

}  // namespace oravel
