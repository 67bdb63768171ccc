#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace oravel::backend {

class ChangeSignal;
class HttpConnection;

// One thread that watches every connection no worker is serving: idle
// kept-alive connections until their next request is complete, head and
// body (so a client trickling bytes holds no worker, and one too slow is
// closed), and parked long waits until the change sequence passes their
// mark, their time is up or the client hangs up. Ready connections go to
// `dispatch`, which hands them to a worker.
class ConnectionReactor {
 public:
  struct Timing {
    std::chrono::milliseconds keepAlive{5000};  // an idle connection closes after this
    std::chrono::milliseconds head{10000};      // a started request head must be complete within this
    std::chrono::milliseconds body{30000};      // a body must be complete within this after its head
    qsizetype maxHeadBytes = 64 * 1024;         // past this the worker reads (and refuses) it
    qint64 maxBodyBytes = 10 * 1024 * 1024;     // larger bodies are the worker's to refuse
    // Bodies being received, all together: beyond this, slow senders wait
    // (and may time out) while the others complete.
    qint64 maxBufferedBytes = qint64(256) * 1024 * 1024;
  };
  // `answer` is true for a parked wait whose answer is due.
  using Dispatch = std::function<void(std::shared_ptr<HttpConnection> connection, bool answer)>;

  ConnectionReactor(ChangeSignal& changes, Timing timing, Dispatch dispatch);
  ~ConnectionReactor();  // stops
  ConnectionReactor(const ConnectionReactor&) = delete;
  ConnectionReactor& operator=(const ConnectionReactor&) = delete;

  // Watches a connection for its next request. After the stop it is closed.
  void adopt(std::shared_ptr<HttpConnection> connection);
  // Keeps a connection with a deferred answer until it is due. After the
  // stop the answer goes out at once, on the calling thread.
  void park(std::shared_ptr<HttpConnection> connection);
  // How the parked waits have fared, as of the reactor's last look at them.
  struct WaitCounts {
    quint64 wokenByChange = 0;  // answered because a change concerned them
    qint64 lookedAt = -1;       // the change sequence that look saw
    size_t parked = 0;          // still waiting
  };
  WaitCounts waitCounts() const;
  // Closes the idle connections, sends every parked wait to be answered
  // now, and ends the thread. Dispatch must still work while this runs.
  void stop();

 private:
  void run();
  void wake() const;
  // How long a connection may wait in its state: idle, sending a head, sending a body.
  std::chrono::milliseconds allowance(const HttpConnection& connection) const;

  ChangeSignal& changes_;
  Timing timing_;
  Dispatch dispatch_;
  int wake_ = -1;  // an eventfd
  int subscription_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<HttpConnection>> incoming_, incomingParked_;
  WaitCounts counts_;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace oravel::backend
