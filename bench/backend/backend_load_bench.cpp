// The server under load: a separate oravel-server process on loopback,
// N clients each with a live list open (a change wait, and the home query
// again after every change), W of them also writing posts as fast as their
// answers come, for S seconds. Prints write latency (median, 99th
// percentile), the time from a write's commit to every live list's wait
// being answered (99th percentile of each write's slowest list), failed
// requests and connection resets, and the server's memory at the end.
// Meanwhile a probe reads one document every 100 ms and signs in every
// second, and prints how long those took with every live list open.
// Usage: backend_load_bench [--clients 50] [--writers 10] [--seconds 60] [--posts 2000] [--data DIR]
// Without --data the store lives in a temporary folder of its own, removed afterwards.
#include <httplib.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <mutex>
#include <thread>
#include <vector>

#include "core/timestamp.h"

namespace {

// Starts the server as a child process, takes its port from the line it prints, and drives it with
// list, writer and probe threads until a shared flag stops them. Writers keep latencies and server
// commit times to themselves and merge them under a mutex on leaving, while list threads note in a
// slot of their own when a wait moved them forward. Once the threads are joined, main pairs the
// sorted commit times with sequence numbers and looks up in each list's slot when that number
// arrived. The pairing needs the starting sequence to be read before the first writer runs.
const std::string kRoot = "/v1/projects/demo/databases/(default)/documents";
const char* kHomeQuery = R"({"structuredQuery":{"from":[{"collectionId":"posts"}],
  "where":{"fieldFilter":{"field":{"fieldPath":"status"},"op":"EQUAL","value":{"stringValue":"published"}}},
  "orderBy":[{"field":{"fieldPath":"datePublished"},"direction":"DESCENDING"}],"limit":9}})";

// Wall clock rather than a steady one, because wake times are subtracted from commit times that
// the server reports as timestamps; a steady clock has no epoch to share with them.
qint64 wallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double percentile(std::vector<qint64> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return static_cast<double>(values[at]) / 1000.0;  // µs → ms
}

// Flushed line by line, since stdout is block-buffered when it goes to a pipe or file and progress
// would otherwise show late.
void line(const QString& text) {
  std::printf("%s\n", text.toLocal8Bit().constData());
  std::fflush(stdout);
}

// Picks the current resident size and its peak from the process's status entry. The process must
// still exist: if the entry can't be opened, the loop does not run and the result is an empty
// string.
QString memoryOf(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string entry;
  QStringList out;
  while (std::getline(status, entry)) {
    if (entry.rfind("VmRSS:", 0) == 0 || entry.rfind("VmHWM:", 0) == 0)
      out.append(QString::fromStdString(entry).simplified());
  }
  return out.join(QStringLiteral(", "));
}

// User plus system CPU seconds the process has used.
double cpuSecondsOf(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or parentheses, so counting
  // fields is reliable only after the last closing one.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  // The first token read here is field 3, so skipping eleven leaves the stream at fields 14 and
  // 15, the user and system time.
  for (int i = 0; i < 11; ++i) fields >> skip;  // state … cmajflt
  double user = 0, system = 0;
  fields >> user >> system;
  // Both times are in clock ticks: at 100 ticks per second, 250 user and 50 system ticks make 3.0
  // seconds.
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One answered wait that moved a list forward. It stands for every sequence after the list's
// previous one up to its own, as one answer can cover several commits.
struct Wake {
  qint64 sequence;
  qint64 at;  // wall clock, µs
};

// The mutex guards the latency and commit vectors while threads merge into them. The counters are
// atomic because list and writer threads raise them during the run. Main reads the vectors without
// the lock, but not before the threads are joined.
struct Totals {
  std::mutex mutex;
  std::vector<qint64> writeLatency;                 // µs
  std::vector<qint64> readLatency, signInLatency;   // µs, of the probe
  std::vector<qint64> commitTimes;                  // server's commit times of acknowledged writes, µs
  // Each inner vector has a single writing thread and grows in ascending sequence order, which the
  // binary search at the end relies on.
  std::vector<std::vector<Wake>> wakes;             // per client
  std::atomic<int> failed = 0, resets = 0;
};

// True when no response came back because connecting, reading or writing failed. A response with
// an error status counts as failed but not as a reset.
bool isReset(const httplib::Result& r) {
  return !r && (r.error() == httplib::Error::Connection || r.error() == httplib::Error::Read ||
                r.error() == httplib::Error::Write);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int clients = 50, writers = 10, seconds = 60, posts = 2000;
  QString data;
  const QStringList args = app.arguments();
  // Arguments are read in pairs of name and value. An unknown name is passed over together with
  // its value, and a last name without a value is ignored.
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const int value = args[i + 1].toInt();
    if (args[i] == u"--clients") clients = value;
    else if (args[i] == u"--writers") writers = value;
    else if (args[i] == u"--seconds") seconds = value;
    else if (args[i] == u"--posts") posts = value;
    else if (args[i] == u"--data") data = args[i + 1];
  }
  // Caps the writers at the number of clients: --clients 5 --writers 10 runs 5 writers.
  writers = std::min(writers, clients);
  // Declared before the server process, so it is destroyed after it, and the folder stays in place
  // until the process object is gone.
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  if (data.isEmpty()) data = work.filePath(QStringLiteral("data"));
  // Seeding runs to its end before the server is started on the same folder. With --posts 0 the
  // store is used as it is.
  if (posts > 0) {
    QProcess seed;
    seed.start(QStringLiteral(ORAVEL_SERVER), {"seed", "--data", data, "--posts", QString::number(posts)});
    seed.waitForFinished(600000);
  }
  // Every bench client comes from 127.0.0.1: one client origin, which
  // would spend a real client's query budget at once.
  const QString settings = work.filePath(QStringLiteral("bench-settings.ini"));
  {
    // The enclosing block closes the file, and so flushes it, before the server is started with
    // its path.
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write("[limits]\nqueryRowsPerClientPerMinute=1000000000\nwaitsPerClient=100000\nconnectionsPerClient=100000\n");
  }
  QProcess server;
  // The server's error output goes straight to the bench's own, while its standard output stays
  // readable here for the port.
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(QStringLiteral(ORAVEL_SERVER), {"serve", "--data", data, "--port", "0", "--emulator", "--public-url",
                                               "http://127.0.0.1:9", "--settings", settings});
  int port = 0;
  // Port 0 leaves the choice to the system, so the real port has to come from the server's output.
  // The loop also ends when nothing arrives for 60 seconds or the process exits, and port is then
  // still 0.
  while (port == 0 && server.waitForReadyRead(60000)) {
    const auto match = QRegularExpression("listening on http://127.0.0.1:(\\d+)/").match(QString::fromUtf8(server.readAll()));
    if (match.hasMatch()) port = match.captured(1).toInt();
  }
  if (port == 0) {
    line(QStringLiteral("the server did not start"));
    return 1;
  }
  line(QStringLiteral("%1 clients with a live list, %2 of them writing, %3 s, %4 seeded posts, server pid %5")
           .arg(clients).arg(writers).arg(seconds).arg(posts).arg(server.processId()));

  Totals totals;
  // Sized before any thread starts: the list threads hold references to their elements, which a
  // later resize could invalidate.
  totals.wakes.resize(static_cast<size_t>(clients));
  std::atomic<bool> done = false;
  httplib::Client probe("127.0.0.1", port);
  const auto current = probe.Get(kRoot + ":sequence");
  // The sequence before any load. Lists start waiting from it and the final pairing counts from
  // it, so a write made earlier than this read would shift the numbers. The JSON carries it as a
  // string, hence the conversion.
  const qint64 base = current ? QJsonDocument::fromJson(QByteArray::fromStdString(current->body))["sequence"].toString().toLongLong() : 0;

  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    // The index is captured by value because the loop changes it; what is captured by reference
    // outlives the threads, which main joins.
    threads.emplace_back([&, c] {
      httplib::Client list("127.0.0.1", port);
      list.set_keep_alive(true);
      list.set_tcp_nodelay(true);  // else small requests wait for delayed ACKs
      list.set_read_timeout(90, 0);
      qint64 seen = base;
      auto& wakes = totals.wakes[static_cast<size_t>(c)];
      while (!done) {
        // The flag is checked only between rounds, so the five seconds asked for here keep an idle
        // list from holding up the end of the run. The client's read timeout is far longer,
        // leaving the server to end the wait.
        const auto r = list.Get(kRoot + ":sequence?after=" + std::to_string(seen) + "&timeout=5s");
        // Stamped before parsing and before the home query, so neither adds to this wake's time.
        const qint64 at = wallMicros();
        if (!r || r->status != 200) {
          ++totals.failed;
          if (isReset(r)) ++totals.resets;
          // Keeps a failing server from being called in a tight loop. The position is unchanged,
          // so the next wait asks from the same place.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        const qint64 sequence = QJsonDocument::fromJson(QByteArray::fromStdString(r->body))["sequence"].toString().toLongLong();
        // A wait that ran out brings nothing newer and is not recorded. If seen is 10 and the
        // answer says 13, one wake is stored for 11 to 13 and one query runs.
        if (sequence > seen) {
          wakes.push_back({sequence, at});
          seen = sequence;
          // Runs before the next wait, so a commit landing meanwhile is noticed later and its
          // measured delay can include this query.
          const auto q = list.Post(kRoot + ":runQuery", kHomeQuery, "application/json");
          if (!q || q->status != 200) {
            ++totals.failed;
            if (isReset(q)) ++totals.resets;
          }
        }
      }
    });
  }
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      httplib::Client writer("127.0.0.1", port);
      writer.set_keep_alive(true);
      writer.set_tcp_nodelay(true);
      writer.set_read_timeout(60, 0);
      const httplib::Headers headers{{"Authorization", "Bearer owner"}};
      // Local to the thread, so the write loop never takes the lock.
      std::vector<qint64> latency, commits;
      for (int i = 0; !done; ++i) {
        const std::string when = oravel::core::Timestamp::now().toString().toStdString();
        const std::string body = R"({"fields":{"status":{"stringValue":"published"},"datePublished":{"timestampValue":")" +
                                 when + R"("},"title":{"stringValue":"load )" + std::to_string(i) + R"("}}})";
        const qint64 start = wallMicros();
        // The document id joins writer and counter, so writers never share one: writer 3's fifth
        // attempt goes to load3x4. A failed attempt uses up its number too.
        const auto r = writer.Patch(kRoot + "/posts/load" + std::to_string(w) + "x" + std::to_string(i), headers, body,
                                    "application/json");
        const qint64 end = wallMicros();
        if (!r || r->status != 200) {
          ++totals.failed;
          if (isReset(r)) ++totals.resets;
          continue;
        }
        latency.push_back(end - start);
        // The commit time comes from the server's answer, not from the end stamp, because a list
        // may be woken before the writer has its reply.
        const auto updated = oravel::core::Timestamp::parse(
            QJsonDocument::fromJson(QByteArray::fromStdString(r->body))["updateTime"].toString());
        if (updated) commits.push_back(updated->micros());
      }
      std::lock_guard lock(totals.mutex);
      totals.writeLatency.insert(totals.writeLatency.end(), latency.begin(), latency.end());
      totals.commitTimes.insert(totals.commitTimes.end(), commits.begin(), commits.end());
    });
  }
  threads.emplace_back([&] {
    httplib::Client probe("127.0.0.1", port);
    probe.set_keep_alive(true);
    probe.set_tcp_nodelay(true);
    const std::string account = R"({"email":"probe@example.org","password":"correct horse 1","returnSecureToken":true})";
    const std::string accounts = "/identitytoolkit.googleapis.com/v1/accounts:";
    // Creates the account that the sign-ins below use; done once, ahead of the timed loop.
    probe.Post(accounts + "signUp?key=local", account, "application/json");
    std::vector<qint64> reads, signIns;
    for (int i = 0; !done; ++i) {
      qint64 start = wallMicros();
      const auto r = probe.Get(kRoot + "/posts/load0x0");
      // Any HTTP response counts as a read, even a 404 while the document is not yet written,
      // whereas a sign-in is counted only on status 200.
      if (r) reads.push_back(wallMicros() - start);
      if (i % 10 == 0) {
        start = wallMicros();
        const auto s = probe.Post(accounts + "signInWithPassword?key=local", account, "application/json");
        if (s && s->status == 200) signIns.push_back(wallMicros() - start);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::lock_guard lock(totals.mutex);
    totals.readLatency = reads;
    totals.signInLatency = signIns;
  });
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  done = true;
  for (auto& t : threads) t.join();
  // Read after the load has ended but before the server is told to stop, since its /proc entries
  // vanish with the process.
  const QString memory = memoryOf(server.processId());
  const double cpu = cpuSecondsOf(server.processId());
  server.terminate();
  server.waitForFinished(30000);

  // Commits are serialized and their times strictly increase, so the k-th
  // commit time in order carries sequence base + k.
  std::sort(totals.commitTimes.begin(), totals.commitTimes.end());
  // The first gets at most one value per commit, its slowest list; the second gets one per commit
  // and list that saw it.
  std::vector<qint64> everyListWoken, eachWake;
  for (size_t k = 0; k < totals.commitTimes.size(); ++k) {
    const qint64 sequence = base + static_cast<qint64>(k) + 1;
    const qint64 committed = totals.commitTimes[k];
    qint64 slowest = -1;
    bool all = true;
    for (const auto& wakes : totals.wakes) {
      // Finds the first wake at or past this sequence: with wakes at 11 and 14, commit 12 is
      // matched to the one at 14.
      const auto it = std::lower_bound(wakes.begin(), wakes.end(), sequence,
                                       [](const Wake& w, qint64 s) { return w.sequence < s; });
      if (it == wakes.end()) {
        all = false;  // the run ended before this list saw it
        continue;
      }
      eachWake.push_back(std::max<qint64>(0, it->at - committed));
      slowest = std::max(slowest, it->at - committed);
    }
    // A commit that some list never saw is left out here, though the lists that did see it stay in
    // eachWake. With no clients, slowest is still -1 and nothing is added.
    if (all && slowest >= 0) everyListWoken.push_back(slowest);
  }
  line(QStringLiteral("writes acknowledged: %1 (%2 per second)")
           .arg(totals.writeLatency.size())
           .arg(static_cast<double>(totals.writeLatency.size()) / seconds, 0, 'f', 1));
  line(QStringLiteral("write latency: median %1 ms, 99th percentile %2 ms")
           .arg(percentile(totals.writeLatency, 0.5), 0, 'f', 2)
           .arg(percentile(totals.writeLatency, 0.99), 0, 'f', 2));
  line(QStringLiteral("write to every live list woken: median %1 ms, 99th percentile %2 ms (each list: 99th %3 ms)")
           .arg(percentile(everyListWoken, 0.5), 0, 'f', 2)
           .arg(percentile(everyListWoken, 0.99), 0, 'f', 2)
           .arg(percentile(eachWake, 0.99), 0, 'f', 2));
  line(QStringLiteral("probe while loaded: read median %1 ms, 99th %2 ms, slowest %3 ms; sign-in median %4 ms, slowest %5 ms")
           .arg(percentile(totals.readLatency, 0.5), 0, 'f', 2)
           .arg(percentile(totals.readLatency, 0.99), 0, 'f', 2)
           .arg(percentile(totals.readLatency, 1.0), 0, 'f', 2)
           .arg(percentile(totals.signInLatency, 0.5), 0, 'f', 2)
           .arg(percentile(totals.signInLatency, 1.0), 0, 'f', 2));
  line(QStringLiteral("failed requests: %1, connection resets: %2").arg(totals.failed.load()).arg(totals.resets.load()));
  line(QStringLiteral("server memory at the end: %1; server CPU: %2 s over the %3 s run")
           .arg(memory)
           .arg(cpu, 0, 'f', 1)
           .arg(seconds));
  return 0;
}
