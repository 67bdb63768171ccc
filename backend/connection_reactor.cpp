/*
 * Runs one poll loop that owns the idle and parked connections in local lists, so only the
 * hand-over lists, counts and stop flag need the mutex. Other threads put a connection in a
 * hand-over list and write to an eventfd, which ends the poll; the change signal does the same
 * through its observer. Each round takes in arrivals, polls until the nearest deadline, and then
 * keeps, dispatches or drops each connection.
 */
#include "backend/connection_reactor.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "backend/change_signal.h"
#include "backend/http_connection.h"

namespace oravel::backend {

using Clock = HttpConnection::Clock;
using std::chrono::milliseconds;

ConnectionReactor::ConnectionReactor(ChangeSignal& changes, Timing timing, Dispatch dispatch)
    : changes_(changes), timing_(timing), dispatch_(std::move(dispatch)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_ < 0) throw std::runtime_error("cannot create the reactor's wake-up descriptor");
  subscription_ = changes_.subscribe([this] { wake(); });
  // Started last, so the loop finds the descriptor and the subscription in place.
  thread_ = std::thread([this] { run(); });
}

ConnectionReactor::~ConnectionReactor() {
  stop();
  ::close(wake_);
}

// An eventfd adds writes up in one counter, so many wakes before a read cost one round. A failed
// write on a full counter loses nothing, as the descriptor is readable already.
void ConnectionReactor::wake() const {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof(one));
}

void ConnectionReactor::adopt(std::shared_ptr<HttpConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;  // dropping the last reference closes it
    incoming_.push_back(std::move(connection));
  }
  wake();
}

void ConnectionReactor::park(std::shared_ptr<HttpConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    // The loop reads the flag and empties the lists under this same lock, so a connection added
    // while the flag is false is still picked up, at the latest in the final round.
    if (!stopped_) {
      incomingParked_.push_back(std::move(connection));
      wake();
      return;
    }
  }
  const auto deferred = std::move(connection->deferred);
  connection->pollSlot.reset();
  connection->sendResponse(deferred->answer(), true);
}

void ConnectionReactor::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  // Once this returns the signal makes no more calls to `wake`, which must hold before the
  // destructor closes the descriptor.
  changes_.unsubscribe(subscription_);
  wake();
  if (thread_.joinable()) thread_.join();
}

ConnectionReactor::WaitCounts ConnectionReactor::waitCounts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

std::chrono::milliseconds ConnectionReactor::allowance(const HttpConnection& c) const {
  // The body is asked about first because `headStarted` is still true while a body arrives.
  return c.bodyPending ? timing_.body : c.headStarted ? timing_.head : timing_.keepAlive;
}

void ConnectionReactor::run() {
  std::vector<std::shared_ptr<HttpConnection>> idle, parked;
  std::vector<pollfd> fds;
  quint64 wokenByChange = 0;
  for (;;) {
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      for (auto& c : incoming_) idle.push_back(std::move(c));
      for (auto& c : incomingParked_) parked.push_back(std::move(c));
      incoming_.clear();
      incomingParked_.clear();
      counts_.parked = parked.size();
      stopping = stopped_;
    }
    if (stopping) break;

    Clock::time_point next = Clock::now() + std::chrono::hours(1);
    fds.clear();
    fds.push_back({wake_, POLLIN, 0});
    qint64 buffered = 0;
    for (const auto& c : idle) buffered += c->buffered();
    // Over the limit, connections in the middle of a body are polled for no input, while heads are
    // still read. Their deadlines keep running.
    const bool full = buffered > timing_.maxBufferedBytes;
    for (const auto& c : idle) {
      next = std::min(next, c->waitingSince + allowance(*c));
      fds.push_back({c->socket(), short(full && c->bodyPending ? 0 : POLLIN), 0});
    }
    for (const auto& c : parked) {
      next = std::min(next, c->deferred->until);
      // Only a hang-up is watched for; bytes a parked client sends early stay unread and do not
      // wake the loop.
      fds.push_back({c->socket(), POLLRDHUP, 0});
    }
    // The cast cuts off fractions, so 2.7 ms becomes 3 with the extra one. Without it the poll
    // would end just before the deadline and spin.
    const auto wait = std::chrono::duration_cast<milliseconds>(next - Clock::now()).count() + 1;
    int rc;
    do {
      rc = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait, 0, 3600 * 1000)));
    } while (rc < 0 && errno == EINTR);
    if (fds[0].revents != 0) {
      uint64_t count = 0;
      // Resets the counter, or the next poll would return at once. It comes before the sequence is
      // read below, so a later change raises the counter anew.
      [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof(count));
    }

    const auto now = Clock::now();
    std::vector<std::shared_ptr<HttpConnection>> stillIdle, stillParked;
    for (size_t i = 0; i < idle.size(); ++i) {
      auto& c = idle[i];
      // Entry 0 is the eventfd, then come the idle connections and then the parked ones, in list
      // order.
      if (fds[1 + i].revents != 0) {
        if (!c->readAvailable(c->wantedBytes(timing_.maxHeadBytes, timing_.maxBodyBytes))) continue;  // hung up: closes
        if (c->hasBuffered() && !c->headStarted) {
          c->headStarted = true;
          // The clock restarts only when the state changes, not with each byte, so trickling does
          // not buy time.
          c->waitingSince = now;
        }
      }
      if (!c->bodyPending && c->headComplete()) {
        c->bodyPending = true;
        c->waitingSince = now;
      }
      if (c->requestComplete(timing_.maxBodyBytes) || (!c->headComplete() && c->buffered() > timing_.maxHeadBytes)) {
        c->bodyPending = false;
        dispatch_(std::move(c), false);
        continue;
      }
      if (now >= c->waitingSince + allowance(*c)) continue;  // too slow or idle too long
      stillIdle.push_back(std::move(c));
    }
    const qint64 sequence = changes_.current();
    for (size_t i = 0; i < parked.size(); ++i) {
      auto& c = parked[i];
      if ((fds[1 + idle.size() + i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) continue;  // the client left
      // `concerned` is asked only once the sequence has passed the mark; without one, any commit
      // will do.
      const bool changed = sequence > c->deferred->after && (!c->deferred->concerned || c->deferred->concerned());
      if (changed || now >= c->deferred->until) {
        if (changed && c->deferred->after >= 0) ++wokenByChange;  // not an answer due at once
        dispatch_(std::move(c), true);
        continue;
      }
      stillParked.push_back(std::move(c));
    }
    idle.swap(stillIdle);
    parked.swap(stillParked);
    {
      std::lock_guard lock(mutex_);
      counts_ = {wokenByChange, sequence, parked.size()};
    }
  }
  // Stopping: a request whose head is here is still served (it closes
  // after); idle connections close; every wait is answered now.
  for (auto& c : idle) {
    if (c->requestComplete(timing_.maxBodyBytes)) dispatch_(std::move(c), false);
  }
  for (auto& c : parked) dispatch_(std::move(c), true);
}

}  // namespace oravel::backend
