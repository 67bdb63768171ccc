// Usage: client_bench [idle-seconds=60]
// Prints medians in milliseconds and the CPU time the process used while idle.

#include "core/query.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/change_feed.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/live_query.h"
#include "platform/backend/rest_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace oravel;
using namespace oravel::core;

namespace {

// Times a client's document reads, the refresh of a live list after its own and another
// connection's writes, and the CPU used while three live lists sit idle. An embedded backend on a
// temporary folder serves it, and one connection carries both the document store and the change
// feed that the lists are built on. The steps run in order on the main thread, which keeps
// handling events while it waits. Later steps need earlier ones: the reads use the documents
// written first, and the write timings need a list that has already loaded.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// User plus system time of this process over all its threads, child processes excluded: 1.2 s user
// and 0.3 s system give 1.5.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Handles events between checks so that pending work on this thread can go on. There is no time
// limit: a condition that never holds keeps it here.
void spinUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Waits in a nested event loop until the task is done, so other events, such as a list's refresh,
// may be handled before it returns.
template <class T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

Query newest(const QString& collection)
{
    Query query;
    query.collectionId = collection;
    query.filters = {{FieldPath::parse("status"), Query::Operator::Equal, Value::string("published")}};
    query.orderBy = {{FieldPath::parse("datePublished"), Query::Direction::Descending}};
    query.limit = 9;
    return query;
}

// The date is the moment of the call, so a new post sorts to the front of the newest-first query;
// the number only marks the title.
ValueMap post(int i)
{
    return {{"status", Value::string("published")}, {"title", Value::string(QStringLiteral("Post %1").arg(i))},
            {"datePublished", Value::timestamp(Timestamp::now())}};
}

// Adds the header only to requests that want member credentials. It is set per connection, so the
// second connection needs its own call. The lambda is a coroutine and captures nothing, so its
// frame depends on no captured state.
void actAsAdministrator(BackendConnection& connection)
{
    connection.transport().setDecorator([](RestTransport::Credentials wanted) -> QCoro::Task<QList<RestTransport::Header>> {
        QList<RestTransport::Header> headers;
        if (wanted == RestTransport::Credentials::Member)
            headers.append(RestTransport::Header(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer owner")));
        co_return headers;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 and is raised to 1, which also keeps the percentage at
    // the end from dividing by zero.
    const int idleSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QTemporaryDir dir;
    // The figures are about the client, so it writes as the administrator
    // and the access rules stay out of the way.
    EmbeddedBackend backend(dir.path(), /*administered=*/true);
    BackendConnection connection;
    connection.connectTo(BackendEndpoints::forLocalServer(backend.hostAndPort(), BackendEndpoints::Mode::Embedded,
                                                          QStringLiteral("oravel")));
    actAsAdministrator(connection);
    DocumentStoreService store(connection);
    ChangeFeed feed(connection);

    for (int i = 0; i < 20; ++i)
        run(store.set(ResourcePath::parse(QStringLiteral("posts/p%1").arg(i)), post(i)));

    std::vector<double> reads;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        // Cycles through the twenty documents written above, reading each one ten times.
        run(store.get(ResourcePath::parse(QStringLiteral("posts/p%1").arg(i % 20))));
        reads.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("document read round trip (embedded, HTTP on loopback): median %.2f ms\n", median(reads));

    LiveQuery live(store, feed, newest(QStringLiteral("posts")));
    live.start();
    // Lets the first load finish, so that it does not fall into the first sample below.
    spinUntil([&] { return live.hasLoaded() && !live.isFetching(); });

    std::vector<double> own;
    for (int i = 0; i < 50; ++i) {
        // Taken before the write, because the refresh may already run while the write is being
        // awaited; a count taken afterwards could miss it and wait for another.
        const int before = live.runCount();
        QElapsedTimer t;
        t.start();
        run(store.set(ResourcePath::parse(QStringLiteral("posts/own%1").arg(i)), post(100 + i)));
        spinUntil([&] { return live.runCount() > before && !live.isFetching(); });
        own.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("own write -> live list updated: median %.2f ms\n", median(own));

    BackendConnection otherConnection;
    // Same server but a separate connection, so the write does not pass through the store that the
    // live list uses.
    otherConnection.connectTo(connection.endpoints());
    actAsAdministrator(otherConnection);
    DocumentStoreService other(otherConnection);
    std::vector<double> others;
    for (int i = 0; i < 20; ++i) {
        const QString id = QStringLiteral("other%1").arg(i);
        QElapsedTimer t;
        t.start();
        run(other.set(ResourcePath::parse(QStringLiteral("posts/") + id), post(200 + i)));
        // Waits for this very document at the top, which its fresh date puts there; a mere rise in
        // the run count would not show which write arrived. The empty check protects first().
        spinUntil([&] { return !live.documents().isEmpty() && live.documents().first().id() == id; });
        others.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("another client's write -> live list updated: median %.2f ms\n", median(others));

    LiveQuery second(store, feed, newest(QStringLiteral("news")));
    LiveQuery third(store, feed, newest(QStringLiteral("stories")));
    second.start();
    third.start();
    spinUntil([&] { return second.hasLoaded() && third.hasLoaded(); });
    // Sampled once all three lists have loaded, so their first queries stay out of the idle
    // figure.
    const double cpuBefore = cpuSeconds();
    QTimer::singleShot(idleSeconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double used = cpuSeconds() - cpuBefore;
    // 0.030 s used over 60 s prints as 0.050%. The run counts are totals since each list started,
    // so the first includes the refreshes caused by the writes above.
    std::printf("idle with three live lists for %d s: %.3f s CPU (%.3f%% of one core), %d/%d/%d query runs\n",
                idleSeconds, used, 100.0 * used / idleSeconds, live.runCount(), second.runCount(), third.runCount());
    return 0;
}
