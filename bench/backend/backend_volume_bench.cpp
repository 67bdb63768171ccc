// Reads while others make the server work hard: a separate oravel-server on
// loopback over a seeded store, and a probe that reads one document every
// 20 ms through four phases of S seconds each: idle; while C clients sign
// in over and over (each a password hash); while C clients sign up new
// accounts over and over; while T clients trickle request bodies (one
// byte every 200 ms). Prints the probe's read latency per phase (median,
// 99th percentile, against idle), what the busy clients got done and were
// refused (503 busy, 429), and the server's CPU time.
// Usage: backend_volume_bench [--seconds 10] [--clients 64] [--tricklers 32] [--posts 2000] [--data DIR]
// Without --data the store lives in a temporary folder of its own, removed afterwards.
#include <httplib.h>

#include "common/figures.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace {

using Clock = std::chrono::steady_clock;
const std::string kRoot = "/v1/projects/demo/databases/(default)/documents";
const std::string kAccounts = "/identitytoolkit.googleapis.com/v1/accounts:";

void line(const QString& text) {
  std::printf("%s\n", text.toLocal8Bit().constData());
  std::fflush(stdout);
}

double cpuSecondsOf(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string credentials(const std::string& email) {
  return R"({"email":")" + email + R"(","password":"correct horse 1","returnSecureToken":true})";
}

struct Outcome {
  std::atomic<int> ok = 0, busy = 0, limited = 0, other = 0;
  void count(const httplib::Result& r) {
    if (r && r->status == 200) ++ok;
    else if (r && r->status == 503) ++busy;
    else if (r && r->status == 429) ++limited;
    else ++other;
  }
};

// A client that sends a request head and then its body a byte at a time.
void trickle(int port, const std::atomic<bool>& stop, int n) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    const std::string body = R"({"fields":{"n":{"integerValue":")" + std::to_string(n) + R"("}}})";
    const std::string head = "PATCH " + kRoot + "/trickled/t" + std::to_string(n) +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(body.size() + 1000) + "\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    for (int i = 0; !stop && i < 1000; ++i) {
      ::send(fd, " ", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int seconds = 10, clients = 64, tricklers = 32, posts = 2000;
  QString data;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == u"--seconds") seconds = args[i + 1].toInt();
    else if (args[i] == u"--clients") clients = args[i + 1].toInt();
    else if (args[i] == u"--tricklers") tricklers = args[i + 1].toInt();
    else if (args[i] == u"--posts") posts = args[i + 1].toInt();
    else if (args[i] == u"--data") data = args[i + 1];
  }
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  if (data.isEmpty()) data = work.filePath(QStringLiteral("data"));
  if (posts > 0) {
    QProcess seed;
    seed.start(QStringLiteral(ORAVEL_SERVER), {"seed", "--data", data, "--posts", QString::number(posts)});
    seed.waitForFinished(600000);
  }
  // Every bench client comes from 127.0.0.1; the shares a server gives one
  // client are raised so that the work is done, not refused.
  const QString settings = work.filePath(QStringLiteral("bench-settings.ini"));
  {
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write("[accounts]\nsignUpsPerClientPerHour=100000000\nsignUpsPerHour=100000000\n"
               "[limits]\nconnectionsPerClient=100000\nwaitsPerClient=100000\nqueryRowsPerClientPerMinute=1000000000\n");
  }
  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(QStringLiteral(ORAVEL_SERVER),
               {"serve", "--data", data, "--port", "0", "--public-url", "http://127.0.0.1:9", "--settings", settings});
  int port = 0;
  while (port == 0 && server.waitForReadyRead(60000)) {
    const auto match = QRegularExpression("listening on http://127.0.0.1:(\\d+)/").match(QString::fromUtf8(server.readAll()));
    if (match.hasMatch()) port = match.captured(1).toInt();
  }
  if (port == 0) {
    line(QStringLiteral("the server did not start"));
    return 1;
  }
  line(QStringLiteral("%1 s per phase, %2 busy clients, %3 tricklers, %4 seeded posts, server pid %5")
           .arg(seconds).arg(clients).arg(tricklers).arg(posts).arg(server.processId()));
  {
    // One member per signing-in client: parallel attempts on one address
    // from one client would meet the sign-in throttle instead.
    httplib::Client setup("127.0.0.1", port);
    setup.set_read_timeout(120, 0);
    for (int c = 0; c < clients; ++c)
      setup.Post(kAccounts + "signUp?key=local", credentials("member" + std::to_string(c) + "@example.org"), "application/json");
  }
  // A document to read: the probe asks for the first seeded post's id... any
  // path works the same, a missing one is answered from the same index.
  const std::string readPath = kRoot + "/posts/probe";

  // The busy clients stand for other machines: on this one they yield the
  // cores to the server and the probe, so the figures are the server's.
  const auto asRemoteClient = [] { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19); };

  struct Phase {
    const char* name;
    std::function<void(const std::atomic<bool>& stop, Outcome& outcome)> load;
  };
  std::atomic<int> serial = 0;
  const std::vector<Phase> phases{
      {"idle", nullptr},
      {"sign-ins",
       [&](const std::atomic<bool>& stop, Outcome& outcome) {
         std::vector<std::thread> threads;
         for (int c = 0; c < clients; ++c) {
           threads.emplace_back([&, c] {
             asRemoteClient();
             httplib::Client client("127.0.0.1", port);
             client.set_keep_alive(true);
             client.set_tcp_nodelay(true);
             client.set_read_timeout(120, 0);
             const std::string member = credentials("member" + std::to_string(c) + "@example.org");
             while (!stop) outcome.count(client.Post(kAccounts + "signInWithPassword?key=local", member, "application/json"));
           });
         }
         for (auto& t : threads) t.join();
       }},
      {"sign-ups",
       [&](const std::atomic<bool>& stop, Outcome& outcome) {
         std::vector<std::thread> threads;
         for (int c = 0; c < clients; ++c) {
           threads.emplace_back([&] {
             asRemoteClient();
             httplib::Client client("127.0.0.1", port);
             client.set_keep_alive(true);
             client.set_tcp_nodelay(true);
             client.set_read_timeout(120, 0);
             while (!stop)
               outcome.count(client.Post(kAccounts + "signUp?key=local",
                                         credentials("new" + std::to_string(++serial) + "@example.org"), "application/json"));
           });
         }
         for (auto& t : threads) t.join();
       }},
      {"trickled bodies",
       [&](const std::atomic<bool>& stop, Outcome&) {
         std::vector<std::thread> threads;
         for (int c = 0; c < tricklers; ++c)
           threads.emplace_back([&, c] {
             asRemoteClient();
             trickle(port, stop, c);
           });
         for (auto& t : threads) t.join();
       }},
  };

  double idleMedian = 0, idle99 = 0;
  for (const Phase& phase : phases) {
    std::atomic<bool> stop = false;
    Outcome outcome;
    std::thread load;
    if (phase.load) load = std::thread([&] { phase.load(stop, outcome); });
    const double cpuBefore = cpuSecondsOf(server.processId());
    httplib::Client probe("127.0.0.1", port);
    probe.set_keep_alive(true);
    probe.set_tcp_nodelay(true);
    oravel::bench::Figures reads;  // ms
    int failed = 0;
    if (phase.load) std::this_thread::sleep_for(std::chrono::seconds(1));  // the load under way
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
      const auto start = Clock::now();
      const auto r = probe.Get(readPath);
      if (r && (r->status == 200 || r->status == 404))
        reads.add(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() / 1000.0);
      else
        ++failed;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double cpu = cpuSecondsOf(server.processId()) - cpuBefore;
    stop = true;
    if (load.joinable()) load.join();
    const double median = reads.at(0.5), p99 = reads.at(0.99);
    if (!phase.load) {
      idleMedian = median;
      idle99 = p99;
    }
    line(QStringLiteral("%1: read median %2 ms (%3 of idle), 99th %4 ms (%5 of idle), %6 reads, %7 failed; "
                        "busy clients: %8 answered, %9 busy (503), %10 limited (429), %11 other; server CPU %12 s")
             .arg(QLatin1String(phase.name))
             .arg(median, 0, 'f', 2)
             .arg(idleMedian > 0 ? QStringLiteral("%1%").arg(100 * median / idleMedian, 0, 'f', 0) : QStringLiteral("-"))
             .arg(p99, 0, 'f', 2)
             .arg(idle99 > 0 ? QStringLiteral("%1%").arg(100 * p99 / idle99, 0, 'f', 0) : QStringLiteral("-"))
             .arg(reads.size())
             .arg(failed)
             .arg(outcome.ok.load())
             .arg(outcome.busy.load())
             .arg(outcome.limited.load())
             .arg(outcome.other.load())
             .arg(cpu, 0, 'f', 1));
  }
  server.terminate();
  server.waitForFinished(30000);
  return 0;
}
