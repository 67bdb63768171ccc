/*
 * Drives a real BackendServer over loopback sockets to check how its listener copes with requests
 * that are many, slow or malformed. Tests set caps or timings through ListenerLimits, start the
 * server, and speak raw HTTP to the port it reports, so they decide when each part of a request
 * leaves. Results are read from two sides: the answer on the socket, and the store that test and
 * server share in one process. Limits and services are put in place before start(), and TearDown
 * stops the server while the store it was built on still exists.
 */
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_server.h"
#include "backend/backend_services.h"
#include "backend/backend_settings.h"
#include "raw_http_connection.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

const std::string kRoot = "/v1/projects/demo/databases/(default)/documents";

// Without the npos check, npos + 4 would wrap round to 3 and return a piece of the status line, or
// throw for an empty response.
std::string bodyOf(const std::string& response) {
  const auto at = response.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : response.substr(at + 4);
}

// A missing or malformed body gives an empty object, so lookups in it yield empty strings and the
// caller's expectation fails without a crash.
QJsonObject jsonOf(const std::string& response) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(bodyOf(response))).object();
}

// With after = 41 and the default timeout the path ends in ":sequence?after=41&timeout=60s". Those
// 60 s are far longer than the 10 s the tests allow for an answer, so an answer in time cannot be
// the timeout's.
std::string waitPath(qint64 after, int timeoutSeconds = 60) {
  return kRoot + ":sequence?after=" + std::to_string(after) + "&timeout=" + std::to_string(timeoutSeconds) + "s";
}

// The accept-queue size the kernel gives a listening loopback TCP socket on
// `port` (its sock_diag "write queue"), or -1 when it cannot tell.
int listenBacklogOf(int port) {
  // The listening descriptor is not at hand here, so the kernel is asked about the socket by its
  // port.
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return -1;
  // The kernel expects the request directly behind the header, so both sit in one struct and go
  // out in one send. The empty braces zero the fields that are not set below.
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof(message);
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // A dump returns every socket that matches the family, protocol and state; the port is picked
  // out of the replies further down.
  message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  message.request.sdiag_family = AF_INET;
  message.request.sdiag_protocol = IPPROTO_TCP;
  // The field is a bit mask indexed by TCP state: TCP_LISTEN is 10, so only bit 10 is set and
  // connected sockets on the same port stay out of the dump.
  message.request.idiag_states = 1u << TCP_LISTEN;
  int backlog = -1;
  if (::send(fd, &message, sizeof(message), 0) == sizeof(message)) {
    // The buffer is read in place as nlmsghdr records, so it needs their alignment.
    alignas(nlmsghdr) char buffer[32768];
    // A dump may span several datagrams, so reading goes on until a DONE or ERROR record, or until
    // recv fails. The flag is needed because the break in the inner loop leaves only that loop.
    for (bool more = true; more;) {
      const ssize_t received = ::recv(fd, buffer, sizeof(buffer), 0);
      if (received <= 0) break;
      auto left = static_cast<unsigned>(received);
      // NLMSG_NEXT takes the padded length of each record off `left`, and NLMSG_OK stops the walk
      // when what remains cannot hold a whole record.
      for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
        if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
          more = false;
          break;
        }
        const auto* info = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        // The port arrives in network byte order: 8080 (0x1F90) would read as 0x901F on a
        // little-endian machine without ntohs.
        if (ntohs(info->id.idiag_sport) == port) backlog = static_cast<int>(info->idiag_wqueue);
      }
    }
  }
  ::close(fd);
  return backlog;
}

// A real server over a real store, with caps and timings a test may lower.
class ServerLoadTest : public StoreTest {
 protected:
  // Whatever maxBodyBytes the caller passes is replaced by the server's own bound, so a test sets
  // only the caps and timings it is about. The port is known only once start() returns.
  void startServer(ListenerLimits limits = {}) {
    server_ = std::make_unique<BackendServer>(*store_);
    limits.maxBodyBytes = BackendServer::kMaxBodyBytes;
    server_->setLimits(limits);
    port_ = server_->start();
  }
  // A test that fails an assertion early may not have built a server yet, hence the null check.
  // Tests that fill server_ themselves are stopped here too.
  void TearDown() override {
    if (server_) server_->stop();
  }

  std::unique_ptr<BackendServer> server_;
  int port_ = 0;
};

// The name becomes the suffix of the test's name, so it must be unique in the suite and hold only
// letters, digits and underscores.
struct LimitsCase {
  const char* name;
  ListenerLimits limits;
};

class OpenWaits : public ServerLoadTest, public ::testing::WithParamInterface<LimitsCase> {};

// Long waits are parked without a thread: with more of them open than
// there are workers, reads, writes and sign-ins are still served at once,
// more reads at once than there are workers all get their answer, and one
// write wakes every wait. So for a shared server, and for the one inside the
// app with its few workers.
TEST_P(OpenWaits, SixtyFourOpenWaitsLeaveReadsWritesAndSignInsServed) {
  QTemporaryDir accounts;
  ASSERT_TRUE(accounts.isValid());
  BackendSettings settings;
  settings.emulator = true;  // the write below goes as the administrative bearer, past the access rules
  BackendServices services(accounts.path(), *store_, settings);
  server_ = std::make_unique<BackendServer>(*store_);
  server_->setLimits(GetParam().limits);
  services.attach(*server_);
  port_ = server_->start();
  // This comes after start() because it passes on the port that start() returned.
  services.serverStarted(QStringLiteral("127.0.0.1"), port_);

  // The same JSON serves the sign-up here and the sign-in further down, so the two carry matching
  // credentials.
  const std::string signUp = R"({"email":"ann@example.org","password":"correct horse 1","returnSecureToken":true})";
  RawHttpConnection account(port_);
  ASSERT_TRUE(account.send("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local", signUp));
  ASSERT_EQ(RawHttpConnection::statusOf(account.response(30000)), 200);

  // Taken before the waits open, so that they have nothing newer to report until the PATCH below
  // commits.
  const qint64 before = store_->changes().current();
  std::vector<std::unique_ptr<RawHttpConnection>> waits;
  for (int i = 0; i < 64; ++i) {
    waits.push_back(std::make_unique<RawHttpConnection>(port_));
    ASSERT_TRUE(waits.back()->send("GET", waitPath(before)));
  }
  // Every wait is open: none has answered.
  for (auto& w : waits) EXPECT_EQ(w->response(20), "");

  std::vector<std::unique_ptr<RawHttpConnection>> readers;
  // All reads are sent before the first answer is awaited, so with 2 workers, for example, 6 reads
  // are outstanding and some have to queue. The document does not exist, so 404 is the proper
  // answer.
  for (int i = 0; i < 3 * GetParam().limits.workers; ++i) {
    readers.push_back(std::make_unique<RawHttpConnection>(port_));
    ASSERT_TRUE(readers.back()->send("GET", kRoot + "/posts/missing"));
  }
  for (auto& r : readers) EXPECT_EQ(RawHttpConnection::statusOf(r->response(10000)), 404);

  // The sign-in is sent and answered before the write goes out, so it is served while all the
  // waits are still open.
  RawHttpConnection writer(port_), signIn(port_);
  ASSERT_TRUE(signIn.send("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=local", signUp));
  const std::string signedIn = signIn.response(10000);
  EXPECT_EQ(RawHttpConnection::statusOf(signedIn), 200) << signedIn;
  EXPECT_FALSE(jsonOf(signedIn).value("idToken").toString().isEmpty());
  const std::string write = R"({"fields":{"n":{"integerValue":"1"}}})";
  // The head is spelled out to carry the administrative bearer. Content-Length is taken from the
  // body itself, so the two cannot drift apart.
  ASSERT_TRUE(writer.sendRaw("PATCH " + kRoot + "/posts/a HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer owner\r\n" +
                             "Content-Type: application/json\r\nContent-Length: " + std::to_string(write.size()) + "\r\n\r\n" +
                             write));
  EXPECT_EQ(RawHttpConnection::statusOf(writer.response(10000)), 200);

  // The write wakes every wait with the new sequence.
  const QString after = QString::number(store_->changes().current());
  for (auto& w : waits) {
    const std::string answer = w->response(10000);
    ASSERT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
    EXPECT_EQ(jsonOf(answer).value("sequence").toString(), after);
  }
  // The connections stay usable after their wait.
  ASSERT_TRUE(waits.front()->send("GET", kRoot + "/posts/missing"));
  EXPECT_EQ(RawHttpConnection::statusOf(waits.front()->response(10000)), 404);
}

INSTANTIATE_TEST_SUITE_P(Listener, OpenWaits,
                         ::testing::Values(LimitsCase{"shared_server", ListenerLimits{}},
                                           LimitsCase{"inside_the_app", ListenerLimits::forOneLocalClient()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerLoadTest, AParkedWaitEndsAtItsTimeoutWithTheUnchangedSequence) {
  startServer();
  RawHttpConnection wait(port_);
  const qint64 current = store_->changes().current();
  // Nothing writes to the store, so only the 1 s timeout can end this wait. Running out is not an
  // error: the client gets a 200 with the number it already had.
  ASSERT_TRUE(wait.send("GET", waitPath(current, 1)));
  const std::string answer = wait.response(10000);
  ASSERT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
  EXPECT_EQ(jsonOf(answer).value("sequence").toString(), QString::number(current));
}

TEST_F(ServerLoadTest, WaitsPerClientOriginAreCappedAndAClosedWaitFreesItsPlace) {
  ListenerLimits limits;
  limits.waitsPerOrigin = 3;
  startServer(limits);
  const qint64 current = store_->changes().current();
  std::vector<std::unique_ptr<RawHttpConnection>> waits;
  for (int i = 0; i < 3; ++i) {
    waits.push_back(std::make_unique<RawHttpConnection>(port_));
    ASSERT_TRUE(waits.back()->send("GET", waitPath(current)));
  }
  // Seeing all three silent first proves that they hold the three places. Otherwise the fourth
  // could be handled before one of them and take its place.
  for (auto& w : waits) EXPECT_EQ(w->response(50), "");
  RawHttpConnection fourth(port_);
  ASSERT_TRUE(fourth.send("GET", waitPath(current)));
  const std::string refused = fourth.response(10000);
  EXPECT_EQ(RawHttpConnection::statusOf(refused), 429) << refused;
  EXPECT_EQ(jsonOf(refused)["error"].toObject()["status"].toString(), "RESOURCE_EXHAUSTED");
  // The message names the cap in force, here the 3 set above.
  EXPECT_TRUE(jsonOf(refused)["error"].toObject()["message"].toString().contains("at most 3"));

  // A client that hangs up on its wait gives its place back.
  waits.pop_back();
  bool parked = false;
  // The server notices the hang-up in its own time, so the probe is repeated. A refused probe is
  // answered and tried again after 20 ms; the first one that stays silent for 100 ms has been
  // given the free place.
  for (int attempt = 0; attempt < 100 && !parked; ++attempt) {
    RawHttpConnection probe(port_);
    ASSERT_TRUE(probe.send("GET", waitPath(current)));
    parked = probe.response(100).empty();  // no answer: it is waiting
    if (!parked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(parked);
}

TEST_F(ServerLoadTest, OpenConnectionsPerClientOriginAreCapped) {
  ListenerLimits limits;
  limits.connectionsPerOrigin = 4;
  startServer(limits);
  std::vector<std::unique_ptr<RawHttpConnection>> open;
  // Each request is answered before the next connection opens, so all four are known to be
  // accepted and counted when the fifth arrives.
  for (int i = 0; i < 4; ++i) {
    open.push_back(std::make_unique<RawHttpConnection>(port_));
    ASSERT_TRUE(open.back()->send("GET", kRoot + "/posts/a"));
    EXPECT_EQ(RawHttpConnection::statusOf(open.back()->response()), 404);
  }
  // The fifth sends no request at all: the refusal answers the connection itself, and the server
  // then closes it.
  RawHttpConnection fifth(port_);
  const std::string refused = fifth.response(10000);
  EXPECT_EQ(RawHttpConnection::statusOf(refused), 503) << refused;
  EXPECT_TRUE(fifth.closedByServer(10000));
  // Kept-alive connections within the cap go on working.
  ASSERT_TRUE(open.front()->send("GET", kRoot + "/posts/a"));
  EXPECT_EQ(RawHttpConnection::statusOf(open.front()->response()), 404);
}

// Clients that send their request head a byte at a time hold no worker,
// and one that does not finish its head in time is closed.
TEST_F(ServerLoadTest, SlowHeadsHoldNoWorkerAndTimeOut) {
  ListenerLimits limits;
  limits.workers = 2;
  // Shortened so that the test sees the unfinished heads being closed within its 10 s limit.
  limits.timing.head = std::chrono::milliseconds(1500);
  startServer(limits);
  std::vector<std::unique_ptr<RawHttpConnection>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawHttpConnection>(port_));
    // The blank line that ends a head is left out, so eight unfinished requests stand against two
    // workers.
    ASSERT_TRUE(slow.back()->sendRaw("GET " + kRoot + "/posts/a HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // One more header line keeps the bytes coming but still does not finish the head.
  for (auto& s : slow) ASSERT_TRUE(s->sendRaw("X-Slow: 1\r\n"));
  RawHttpConnection quick(port_);
  ASSERT_TRUE(quick.send("GET", kRoot + "/posts/a"));
  EXPECT_EQ(RawHttpConnection::statusOf(quick.response(5000)), 404);
  for (auto& s : slow) EXPECT_TRUE(s->closedByServer(10000));
}

// Clients that trickle a request body hold no worker either: with more of
// them than workers, a read is answered; each body, once complete, is
// served; one that does not arrive in time is closed and changes nothing.
TEST_F(ServerLoadTest, SlowBodiesHoldNoWorkerAndTimeOut) {
  ListenerLimits limits;
  limits.workers = 2;
  // The bodies left unfinished are closed after this time, so the quick read and the four
  // completed bodies must get through before it runs out.
  limits.requestRead = std::chrono::milliseconds(5000);
  startServer(limits);
  const std::string body = R"({"fields":{"n":{"integerValue":"1"}}})";
  // Each request names a document of its own, so the store can show afterwards which of them were
  // written. Content-Length announces the whole body.
  const auto headFor = [&](int i) {
    return "PATCH " + kRoot + "/posts/slow" + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  };
  std::vector<std::unique_ptr<RawHttpConnection>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawHttpConnection>(port_));
    // Five of the 37 body bytes go out with the head; the server is left waiting for the other 32.
    ASSERT_TRUE(slow.back()->sendRaw(headFor(i) + body.substr(0, 5)));
  }
  RawHttpConnection quick(port_);
  ASSERT_TRUE(quick.send("GET", kRoot + "/posts/a"));
  EXPECT_EQ(RawHttpConnection::statusOf(quick.response(5000)), 404);
  // Half of them finish their bodies and are served.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(slow[i]->sendRaw(body.substr(5)));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RawHttpConnection::statusOf(slow[i]->response(10000)), 200) << i;
  // The others never do: closed, nothing written.
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(slow[i]->closedByServer(10000)) << i;
  for (int i = 4; i < 8; ++i) EXPECT_FALSE(store_->get(core::ResourcePath::parse(QStringLiteral("posts/slow%1").arg(i)))) << i;
  // A chunked body is waited for the same way.
  RawHttpConnection chunked(port_);
  // Chunk sizes are hexadecimal: "10" announces the 16 bytes that follow. The closing zero chunk
  // is held back, so the body stays open while another read is served.
  ASSERT_TRUE(chunked.sendRaw("PATCH " + kRoot + "/posts/chunked HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                              "Transfer-Encoding: chunked\r\n\r\n10\r\n" + body.substr(0, 16) + "\r\n"));
  RawHttpConnection again(port_);
  ASSERT_TRUE(again.send("GET", kRoot + "/posts/a"));
  EXPECT_EQ(RawHttpConnection::statusOf(again.response(5000)), 404);
  std::string rest = body.substr(16);
  char size[16];
  // The 21 bytes left of the 37 are announced as "15" in hexadecimal. The "0" chunk and the blank
  // line sent after them end the body.
  std::snprintf(size, sizeof size, "%zx", rest.size());
  ASSERT_TRUE(chunked.sendRaw(std::string(size) + "\r\n" + rest + "\r\n0\r\n\r\n"));
  EXPECT_EQ(RawHttpConnection::statusOf(chunked.response(10000)), 200);
  EXPECT_TRUE(store_->get(path("posts/chunked")));
}

// A burst of clients must find room in the accept queue; a handful of
// places made connections fail under 50 clients.
TEST_F(ServerLoadTest, TheListenBacklogFitsABusyServer) {
  startServer();
  const int backlog = listenBacklogOf(port_);
  ASSERT_NE(backlog, -1) << "the kernel did not describe the listening socket";
  std::ifstream limit("/proc/sys/net/core/somaxconn");
  // Stays in force if the file cannot be opened, since the extraction then leaves the variable
  // alone.
  int somaxconn = 4096;
  limit >> somaxconn;
  // The kernel silently cuts a listen backlog to somaxconn: with 4096 the full 1024 is expected,
  // with 128 only 128.
  EXPECT_EQ(backlog, std::min(1024, somaxconn));
}

// `request` holds the exact bytes to send, head and body together, and `inMessage` a part of the
// error message that must come back.
struct RawCase {
  const char* name;
  std::string request;
  int status;
  const char* inMessage;
};

class RawRequests : public ServerLoadTest, public ::testing::WithParamInterface<RawCase> {};

// Requests the HTTP layer refuses get an answer that says why, and change nothing.
TEST_P(RawRequests, AreAnsweredAndChangeNothing) {
  startServer();
  const qint64 sequence = store_->changes().current();
  RawHttpConnection connection(port_);
  ASSERT_TRUE(connection.sendRaw(GetParam().request));
  const std::string answer = connection.response(15000);
  EXPECT_EQ(RawHttpConnection::statusOf(answer), GetParam().status) << answer;
  EXPECT_TRUE(jsonOf(answer)["error"].toObject()["message"].toString().contains(GetParam().inMessage)) << answer;
  // The sequence also covers the case that posts to the collection, which would not create posts/a
  // and so would slip past the next check.
  EXPECT_EQ(store_->changes().current(), sequence);
  EXPECT_FALSE(store_->get(path("posts/a")));
}

// Each header in `extra` must bring its own line end; the last one added here makes the blank line
// that closes the head. A body is appended by the caller.
std::string head(const std::string& method, const std::string& extra) {
  return method + " " + kRoot + "/posts/a HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + extra + "\r\n";
}

// The 23-digit length fits no 64-bit integer and is refused as malformed with 400, while
// 900000000000 does fit and is refused for its size with 413. The first four cases send no body,
// so their answer has to come from the head alone.
INSTANTIATE_TEST_SUITE_P(
    Http, RawRequests,
    ::testing::Values(
        RawCase{"negative_length", head("PATCH", "Content-Length: -1\r\n"), 400, "Content-Length"},
        RawCase{"length_beyond_any_number", head("PATCH", "Content-Length: 99999999999999999999999\r\n"), 400,
                "Content-Length"},
        RawCase{"length_not_a_number", head("PATCH", "Content-Length: 12abc\r\n"), 400, "Content-Length"},
        RawCase{"length_far_over_the_bound", head("PATCH", "Content-Length: 900000000000\r\n"), 413, "exceeds"},
        RawCase{"two_different_lengths", head("PATCH", "Content-Length: 2\r\nContent-Length: 30\r\n") + "{}", 400,
                "twice"},
        RawCase{"length_beside_chunked", head("PATCH", "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n") + "{}", 400,
                "Transfer-Encoding"},
        RawCase{"put", head("PUT", "Content-Length: 2\r\n") + "{}", 405, "PUT"},
        RawCase{"big_form_body",
                "POST " + kRoot + "/posts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
                    "Content-Length: 9000\r\n\r\n" + std::string(9000, 'a'),
                415, "application/json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerLoadTest, ALoneSurrogateInAFunctionCallIsRefused) {
  QTemporaryDir accounts;
  ASSERT_TRUE(accounts.isValid());
  BackendServices services(accounts.path(), *store_, BackendSettings{});
  server_ = std::make_unique<BackendServer>(*store_);
  services.attach(*server_);
  port_ = server_->start();
  RawHttpConnection connection(port_);
  ASSERT_TRUE(connection.send("POST", "/demo/us-central1/getIDAndDisplayName",
                              R"({"data":{"username":"a\ud800"}})"));
  const std::string answer = connection.response();
  EXPECT_EQ(RawHttpConnection::statusOf(answer), 400) << answer;
}

}  // namespace
}  // namespace oravel::backend::testing
