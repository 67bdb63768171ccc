#pragma once

#include "core/document.h"
#include "platform/backend/client_error.h"
#include "core/query.h"

#include <QObject>
#include <QPointer>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class ChangeFeed;
class DocumentStoreService;

// A query whose results stay current: it runs when started, re-runs at once
// after this app's own writes to its collection and soon after anyone
// else's, and does nothing while nothing changes. A failed run keeps the
// last results, reports the error, and recovers when the backend answers.
class LiveQuery : public QObject {
    Q_OBJECT
public:
    LiveQuery(DocumentStoreService& store, ChangeFeed& feed, core::Query query, QObject* parent = nullptr);
    ~LiveQuery() override;

    void start();
    const core::Query& query() const { return query_; }
    // Changes the limit and re-runs (used by paging).
    void setLimit(qint64 limit);

    const QList<core::Document>& documents() const { return documents_; }
    bool hasLoaded() const { return loaded_; }
    bool isFetching() const { return running_; }
    const std::optional<ClientError>& error() const { return error_; }
    int runCount() const { return runs_; }

signals:
    void fetchingChanged(bool fetching);
    void updated();
    void failed(const ClientError& error);

private:
    void refresh();
    QCoro::Task<> run();

    DocumentStoreService& store_;
    QPointer<ChangeFeed> feed_;
    core::Query query_;
    QString collection_;
    QList<core::Document> documents_;
    std::optional<ClientError> error_;
    bool started_ = false;
    bool loaded_ = false;
    bool running_ = false;
    bool rerun_ = false;
    int runs_ = 0;
};

}  // namespace oravel
