/*
 * Checks what stopping a BackendServer does to the connection it holds at that moment: an idle
 * one, one whose request is being served, and one parked on a change wait. Each of these tests
 * calls stop() itself, then looks at the time taken, the socket or the reopened store.
 * ChangeSignal is also tested alone, with the interruption placed exactly between taking the mark
 * and starting the wait.
 */
#include <QElapsedTimer>
#include <future>
#include <string>
#include <thread>

#include "backend/backend_server.h"
#include "backend/change_signal.h"
#include "raw_http_connection.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

const std::string kRoot = "/v1/projects/demo/databases/(default)/documents";

class ServerStopTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    server_ = std::make_unique<BackendServer>(*store_);
  }
  // Runs after tests that have already called stop(), and in one test on a server that was never
  // started, so stop() has to accept both.
  void TearDown() override { server_->stop(); }

  std::unique_ptr<BackendServer> server_;
};

TEST_F(ServerStopTest, StopClosesAnIdleKeptAliveConnectionAtOnceAndKeepsWhatItWrote) {
  const int port = server_->start();
  RawHttpConnection connection(port);
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(connection.send("POST", kRoot + "/notes?documentId=kept", R"({"fields":{"text":{"stringValue":"written before quitting"}}})"));
  const std::string created = connection.response();
  ASSERT_NE(created.find("HTTP/1.1 200"), std::string::npos) << created;
  // If the server closed after each answer, the quick stop below would prove nothing about idle
  // connections.
  ASSERT_EQ(created.find("Connection: close"), std::string::npos) << "the connection should stay open";

  QElapsedTimer stopping;
  stopping.start();
  server_->stop();
  const qint64 tookMs = stopping.elapsed();
  // Waiting out the keep-alive time would take 5 s; closing it takes a few ms.
  EXPECT_LT(tookMs, 1000);
  EXPECT_TRUE(connection.closedByServer(1000));

  // The server goes before the store it was built on. A new store on the same folder then has to
  // read the note from disk. The new server is there for TearDown, which needs one.
  server_.reset();
  store_.reset();
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{dir_.path()});
  server_ = std::make_unique<BackendServer>(*store_);
  const auto note = store_->get(path("notes/kept"));
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->fields.value("text").toString(), "written before quitting");
}

TEST_F(ServerStopTest, ARequestBeingServedWhenTheStopComesIsAnsweredInFull) {
  // `entered` tells the test that the handler is running, and `release` keeps it running until the
  // test lets go.
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  server_->route("/slow", [&](const HttpRequest&) {
    entered.set_value();
    released.wait();
    HttpResponse reply;
    reply.body = R"({"done":true})";
    return reply;
  });
  const int port = server_->start();
  RawHttpConnection connection(port);
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(connection.send("GET", "/slow"));
  // Without this the stop could arrive before the request reached its handler.
  entered.get_future().wait();

  // stop() blocks until the request is done, so it runs on another thread while this one releases
  // the handler.
  auto stopped = std::async(std::launch::async, [&] { server_->stop(); });
  // The stop waits for the request; nothing is cut off.
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  release.set_value();
  stopped.get();
  const std::string answer = connection.response();
  EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
  EXPECT_NE(answer.find(R"({"done":true})"), std::string::npos) << answer;
  EXPECT_TRUE(connection.closedByServer(1000));
}

TEST(ChangeSignalTest, AnInterruptionJustBeforeTheWaitIsNotMissed) {
  ChangeSignal signal(5);
  // The count is taken before the interruption, so waitAfter can tell that one has happened since
  // and returns the unchanged 5.
  const quint64 mark = signal.interruptions();
  signal.interrupt();  // lands between the waiter's check of its stop flag and its wait
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(signal.waitAfter(5, std::chrono::seconds(30), mark), 5);
  EXPECT_LT(waited.elapsed(), 5000);  // not the 30 s asked for
  // A later wait is not woken by the old interruption.
  EXPECT_EQ(signal.waitAfter(5, std::chrono::milliseconds(30)), 5);
  signal.publish(6);
  // 6 is already past 5 when the wait begins, so it returns without waiting.
  EXPECT_EQ(signal.waitAfter(5, std::chrono::seconds(30), signal.interruptions()), 6);
}

TEST_F(ServerStopTest, StopEndsAPendingChangeWaitAtOnce) {
  const int port = server_->start();
  RawHttpConnection connection(port);
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(connection.send("GET", kRoot + ":sequence"));
  const std::string first = connection.response();
  ASSERT_NE(first.find("HTTP/1.1 200"), std::string::npos) << first;
  // A fresh store is nowhere near 1000, so only the timeout or the stop can end this wait.
  ASSERT_TRUE(connection.send("GET", kRoot + ":sequence?after=1000&timeout=60"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the wait begin

  QElapsedTimer stopping;
  stopping.start();
  server_->stop();
  EXPECT_LT(stopping.elapsed(), 1000);  // not the 60 s the client asked to wait
  // The wait that was cut short still gets a proper answer before its connection closes.
  EXPECT_NE(connection.response(1000).find("HTTP/1.1 200"), std::string::npos);
  EXPECT_TRUE(connection.closedByServer(1000));
}

}  // namespace
}  // namespace oravel::backend::testing
