#include "backend/http_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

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

const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

constexpr size_t kReadChunk = 16 * 1024;

}  // namespace

HttpConnection::HttpConnection(socket_t sock, std::string origin, int readTimeoutMs, int writeTimeoutMs)
    : sock_(sock), origin_(std::move(origin)), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

HttpConnection::~HttpConnection() {
  ::shutdown(sock_, SHUT_RDWR);
  ::close(sock_);
}

std::string HttpConnection::peerAddress(socket_t sock) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  std::string ip;
  int port = 0;
  if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
  return ip;
}

bool HttpConnection::headComplete() const {
  const std::string_view rest(buffer_.data() + offset_, buffer_.size() - offset_);
  return rest.find("\n\r\n") != std::string_view::npos || rest.find("\n\n") != std::string_view::npos;
}

QString HttpConnection::contentLengthProblem(qint64 maxBytes, bool& tooLarge) const {
  tooLarge = false;
  const std::string_view rest(buffer_.data() + offset_, buffer_.size() - offset_);
  size_t end = rest.find("\n\r\n");
  if (end == std::string_view::npos) end = rest.find("\n\n");
  const QByteArray head = QByteArray(rest.data(), qsizetype(std::min(end, rest.size())));
  for (const QByteArray& line : head.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length") continue;
    const QByteArray value = line.mid(colon + 1).trimmed();
    bool digits = !value.isEmpty() && value.size() <= 18;
    for (const char c : value) digits = digits && c >= '0' && c <= '9';
    if (!digits) return QStringLiteral("Content-Length must be a whole number of bytes");
    // A little over the bound, the library reads the body out and then
    // refuses it, so the client can read the answer; far over, nobody
    // sends that much and the answer comes at once.
    if (value.toLongLong() > 4 * maxBytes) {
      tooLarge = true;
      return QStringLiteral("The request body exceeds %1 bytes").arg(maxBytes);
    }
  }
  return {};
}

void HttpConnection::compact() {
  if (offset_ == buffer_.size()) {
    buffer_.clear();
    if (buffer_.capacity() > 4 * kReadChunk) buffer_.shrink_to_fit();  // a big body read once is not kept per connection
    offset_ = 0;
  } else if (offset_ > kReadChunk) {
    buffer_.erase(0, offset_);
    offset_ = 0;
  }
}

bool HttpConnection::readAvailable(qsizetype limit) {
  compact();
  while (buffered() <= limit) {
    const size_t had = buffer_.size();
    buffer_.resize(had + kReadChunk);
    ssize_t n;
    do {
      n = ::recv(sock_, buffer_.data() + had, kReadChunk, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    buffer_.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (static_cast<size_t>(n) < kReadChunk) return true;
  }
  return true;
}

int HttpConnection::readWaitMs() const {
  if (readDeadline_ == Clock::time_point::max()) return readTimeoutMs_;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readDeadline_ - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, readTimeoutMs_));
}

bool HttpConnection::is_readable() const { return hasBuffered() || pollOne(sock_, POLLIN, readWaitMs()) > 0; }

bool HttpConnection::is_writable() const { return discardWrites_ || pollOne(sock_, POLLOUT, writeTimeoutMs_) > 0; }

ssize_t HttpConnection::read(char* ptr, size_t size) {
  if (!hasBuffered()) {
    if (!is_readable()) return -1;
    compact();
    const size_t had = buffer_.size();
    buffer_.resize(had + kReadChunk);
    ssize_t n;
    do {
      n = ::recv(sock_, buffer_.data() + had, kReadChunk, 0);
    } while (n < 0 && errno == EINTR);
    buffer_.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n <= 0) return n;
  }
  const size_t n = std::min(size, buffer_.size() - offset_);
  std::copy_n(buffer_.data() + offset_, n, ptr);
  offset_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t HttpConnection::write(const char* ptr, size_t size) {
  if (discardWrites_) return static_cast<ssize_t>(size);
  if (pollOne(sock_, POLLOUT, writeTimeoutMs_) <= 0) return -1;
  ssize_t n;
  do {
    n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool HttpConnection::sendResponse(const HttpResponse& response, bool closeAfter) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + ' ' + reasonOf(response.status) + "\r\n";
  out += "Content-Type: " + response.contentType.toStdString() + "\r\n";
  for (const auto& [name, value] : response.headers) out += name.toStdString() + ": " + value.toStdString() + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += closeAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  out.append(response.body.constData(), static_cast<size_t>(response.body.size()));
  const bool discarding = discardWrites_;
  discardWrites_ = false;
  size_t sent = 0;
  while (sent < out.size()) {
    const ssize_t n = write(out.data() + sent, out.size() - sent);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  discardWrites_ = discarding;
  return sent == out.size();
}

void HttpConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
}

void HttpConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
}

}  // namespace oravel::backend
