#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

#include <QString>

#include "backend/http_exchange.h"

namespace oravel::backend {

// One accepted client connection, kept across its requests: the socket,
// the bytes read ahead of the request being served, and a wait parked on
// it. Belongs to one place at a time (the reactor that watches idle and
// parked connections, or the worker serving it), so it needs no lock.
class HttpConnection : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  HttpConnection(socket_t sock, std::string origin, int readTimeoutMs, int writeTimeoutMs);
  ~HttpConnection() override;  // closes the socket
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  const std::string& origin() const { return origin_; }
  bool hasBuffered() const { return offset_ < buffer_.size(); }
  qsizetype buffered() const { return qsizetype(buffer_.size() - offset_); }
  // True once the head of the next request (through its empty line) is here.
  bool headComplete() const;
  // True once the whole next request is here, its body too (by its
  // Content-Length or its chunks), so a worker serving it never waits for
  // the client; also when the head asks for an answer at once (a length
  // that is no length, or one over `maxBodyBytes`).
  bool requestComplete(qint64 maxBodyBytes) const;
  // How many bytes to buffer for the next request: its head, then its body.
  qsizetype wantedBytes(qsizetype maxHeadBytes, qint64 maxBodyBytes) const;
  // The values of a header of the next request's head (name in lower case),
  // joined by commas in their order.
  QByteArray headerValues(const QByteArray& name) const;
  // What is wrong with the Content-Length of the request head here: empty
  // when it is absent or a number not far over `maxBytes`; `tooLarge` tells
  // a well-formed number far over the bound from one that is not a length.
  QString contentLengthProblem(qint64 maxBytes, bool& tooLarge) const;
  // Reads what the socket has without waiting, until `limit` bytes are
  // buffered; false when the peer has hung up or the read failed.
  bool readAvailable(qsizetype limit);

  // Reads for one request must end by `deadline`, however slowly bytes trickle.
  void setReadDeadline(Clock::time_point deadline) { readDeadline_ = deadline; }
  // While a wait is parked, the reply the library writes is a placeholder: dropped.
  void setDiscardWrites(bool discard) { discardWrites_ = discard; }
  // Sends a whole response written here rather than by the library.
  bool sendResponse(const HttpResponse& response, bool closeAfter);

  // The request count left before the connection must close.
  size_t requestsLeft = 0;
  // Held while the connection is open / while a wait is parked on it:
  // releasing them frees the client origin's place under its caps.
  std::shared_ptr<void> originSlot, pollSlot;
  // Behind a trusted proxy: the client the proxy forwarded this
  // connection for, and its place under the per-client cap.
  std::string clientOrigin;
  std::shared_ptr<void> clientSlot;
  // The client origin of the request being served.
  std::string requestOrigin;
  // Set while a long wait is parked on the connection.
  std::shared_ptr<DeferredAnswer> deferred;
  bool closeAfterDeferred = false;
  // When the reactor took the connection back: idle since, or the head's first byte.
  Clock::time_point waitingSince;
  bool headStarted = false;
  bool bodyPending = false;  // the head is here, the body still coming

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

  // The peer address of a socket as text.
  static std::string peerAddress(socket_t sock);

 private:
  int readWaitMs() const;
  void compact();
  // The next request's head, through its empty line; empty until complete.
  std::string_view head() const;

  socket_t sock_;
  std::string origin_;
  int readTimeoutMs_, writeTimeoutMs_;
  std::string buffer_;
  size_t offset_ = 0;
  Clock::time_point readDeadline_ = Clock::time_point::max();
  bool discardWrites_ = false;
};

}  // namespace oravel::backend
