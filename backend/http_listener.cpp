#include "backend/http_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace oravel::backend {

namespace {

int pollOne(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc;
}

int millis(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  std::array<char, INET6_ADDRSTRLEN> text{};
  if (address.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &a.sin_addr, text.data(), text.size());
    port = ntohs(a.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &a.sin6_addr, text.data(), text.size());
    port = ntohs(a.sin6_port);
  }
  ip = text.data();
}

// One accepted connection as the library's stream, kept for every request
// on the connection so bytes read ahead of one request serve the next.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
      : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

  bool hasBuffered() const { return offset_ < size_; }

  bool is_readable() const override { return hasBuffered() || pollOne(sock_, POLLIN, readTimeoutMs_) > 0; }
  bool is_writable() const override { return pollOne(sock_, POLLOUT, writeTimeoutMs_) > 0; }

  ssize_t read(char* ptr, size_t size) override {
    if (!hasBuffered()) {
      if (!is_readable()) return -1;
      ssize_t n;
      do {
        n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      offset_ = 0;
      size_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, size_ - offset_);
    std::copy_n(buffer_.data() + offset_, n, ptr);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  socket_t sock_;
  int readTimeoutMs_, writeTimeoutMs_;
  std::array<char, 4096> buffer_{};
  size_t offset_ = 0, size_ = 0;
};

}  // namespace

HttpListener::HttpListener() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_ < 0) throw std::runtime_error("cannot create the server's wake-up descriptor");
}

HttpListener::~HttpListener() { ::close(wake_); }

void HttpListener::stopPromptly() {
  stopping_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof(one));  // stays readable from now on
  stop();
}

bool HttpListener::awaitRequest(socket_t sock) const {
  // A connection handed over after the stop is served only if its request
  // is already here.
  const int timeoutMs = stopping_ ? 0 : static_cast<int>(keep_alive_timeout_sec_ * 1000);
  std::array<pollfd, 2> fds{pollfd{sock, POLLIN, 0}, pollfd{wake_, POLLIN, 0}};
  int rc;
  do {
    rc = ::poll(fds.data(), fds.size(), timeoutMs);
  } while (rc < 0 && errno == EINTR);
  // Bytes that are here win over the stop: that request is in flight.
  return rc > 0 && fds[0].revents != 0;
}

bool HttpListener::process_and_close_socket(socket_t sock) {
  ConnectionStream stream(sock, millis(read_timeout_sec_, read_timeout_usec_),
                          millis(write_timeout_sec_, write_timeout_usec_));
  bool ok = false;
  for (size_t left = keep_alive_max_count_; left > 0; --left) {
    if (!stream.hasBuffered() && !awaitRequest(sock)) break;
    const bool closeAfter = left == 1 || stopping_;
    bool closedByRequest = false;
    ok = process_request(stream, closeAfter, closedByRequest, nullptr);
    if (!ok || closedByRequest || stopping_) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace oravel::backend
