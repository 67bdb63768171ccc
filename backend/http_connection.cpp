/*
 * Buffers and parses the bytes of one client socket, both for polling without waiting and for
 * httplib, which reads through the Stream interface. readAvailable appends what the socket holds,
 * and requestComplete, wantedBytes and contentLengthProblem inspect it without consuming it; read
 * then hands out the same bytes by advancing offset_. What lies between offset_ and the end of
 * buffer_ is unread and may already include the start of a following request, so it has to survive
 * from one request to the next.
 */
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

// Gives 0 on a timeout and a negative value on failure. A hang-up also counts as ready, so the
// recv or send that follows is what reports it.
int pollOne(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc;
}

// For any other address family the zeroed text makes `ip` empty and `port` keeps its value.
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

bool HttpConnection::headComplete() const { return !head().empty(); }

// The view points into buffer_, so it must not be used after a read or compact changes the buffer.
std::string_view HttpConnection::head() const {
  const std::string_view rest(buffer_.data() + offset_, buffer_.size() - offset_);
  const size_t crlf = rest.find("\n\r\n"), lf = rest.find("\n\n");
  // npos is the largest size_t, so min picks whichever ending was found, or the earlier of two. In
  // "GET / HTTP/1.1\r\n\r\n" the match is at 15 and the head ends at 18.
  const size_t end = std::min(crlf == std::string_view::npos ? crlf : crlf + 3, lf == std::string_view::npos ? lf : lf + 2);
  return end == std::string_view::npos ? std::string_view() : rest.substr(0, end);
}

QByteArray HttpConnection::headerValues(const QByteArray& name) const {
  const std::string_view h = head();
  QByteArrayList values;
  for (const QByteArray& line : QByteArray(h.data(), qsizetype(h.size())).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == name) values << line.mid(colon + 1).trimmed();
  }
  return values.join(',');
}

namespace {

// Where a chunked body ends within `body`, or npos while it is incomplete.
// A malformed size ends it here: the worker then reads it and refuses it.
size_t chunkedEnd(std::string_view body) {
  // Traced on "5\r\nhello\r\n0\r\n\r\n": the first size line ends at 1, its data starts at 3, the
  // next size line is at 10, and the final empty line ends the body at 15.
  size_t at = 0;
  for (;;) {
    const size_t lineEnd = body.find("\r\n", at);
    if (lineEnd == std::string_view::npos) return std::string_view::npos;
    std::string_view sizeText = body.substr(at, lineEnd - at);
    // A chunk extension after a semicolon is not part of the size.
    sizeText = sizeText.substr(0, sizeText.find(';'));
    unsigned long long size = 0;
    // Fifteen hex digits stay below 2^60, so neither the size nor the sums made with it can
    // overflow.
    if (sizeText.empty() || sizeText.size() > 15) return at;
    for (const char c : sizeText) {
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return at;
      size = size * 16 + unsigned(digit);
    }
    at = lineEnd + 2;
    if (size == 0) {
      // Trailers, if any, then an empty line.
      if (body.substr(at, 2) == "\r\n") return at + 2;
      const size_t trailersEnd = body.find("\r\n\r\n", at);
      return trailersEnd == std::string_view::npos ? std::string_view::npos : trailersEnd + 4;
    }
    // The two extra bytes are the line break that follows a chunk's data.
    if (body.size() < at + size + 2) return std::string_view::npos;
    at += size + 2;
  }
}

}  // namespace

// With a head of 200 bytes and a body bound of 1000, a length of 300 wants 500 bytes and a length
// of 3000 wants 1200. A length of 5000 is a problem to be answered at once, so the head's 200 are
// enough.
qsizetype HttpConnection::wantedBytes(qsizetype maxHeadBytes, qint64 maxBodyBytes) const {
  const std::string_view h = head();
  if (h.empty()) return maxHeadBytes;
  bool tooLarge = false;
  if (!contentLengthProblem(maxBodyBytes, tooLarge).isEmpty()) return qsizetype(h.size());
  // A chunked body does not announce its size, so this allows the full bound plus room for the
  // chunk framing.
  if (!headerValues("transfer-encoding").isEmpty()) return qsizetype(h.size() + maxBodyBytes + maxHeadBytes);
  // The check above has shown that repeated lengths agree, so the first will do. Without the
  // header the text is empty and converts to 0.
  const qint64 length = headerValues("content-length").split(',').first().toLongLong();
  return qsizetype(h.size()) + qsizetype(std::min(length, maxBodyBytes));
}

bool HttpConnection::requestComplete(qint64 maxBodyBytes) const {
  const std::string_view h = head();
  if (h.empty()) return false;
  bool tooLarge = false;
  if (!contentLengthProblem(maxBodyBytes, tooLarge).isEmpty()) return true;
  const std::string_view body(buffer_.data() + offset_ + h.size(), buffer_.size() - offset_ - h.size());
  // Chunks beyond the bound go to the worker, which refuses them.
  if (headerValues("transfer-encoding").toLower().contains("chunked"))
    return qint64(body.size()) > maxBodyBytes || chunkedEnd(body) != std::string_view::npos;
  const qint64 length = headerValues("content-length").split(',').first().toLongLong();
  // A body a little over the bound is read by the worker, which refuses it
  // and can still be heard by a client that is sending all of it.
  return length > maxBodyBytes || qint64(body.size()) >= length;
}

QString HttpConnection::contentLengthProblem(qint64 maxBytes, bool& tooLarge) const {
  tooLarge = false;
  const std::string_view rest(buffer_.data() + offset_, buffer_.size() - offset_);
  // While the empty line is still to come, `end` stays npos and min below takes all the buffered
  // bytes.
  size_t end = rest.find("\n\r\n");
  if (end == std::string_view::npos) end = rest.find("\n\n");
  const QByteArray head = QByteArray(rest.data(), qsizetype(std::min(end, rest.size())));
  QByteArray length;
  bool chunked = false;
  for (const QByteArray& line : head.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = line.left(colon).trimmed().toLower();
    chunked = chunked || name == "transfer-encoding";
    if (name != "content-length") continue;
    const QByteArray value = line.mid(colon + 1).trimmed();
    // Two lengths, or a length beside a transfer coding, let a proxy and
    // this server see different requests in the same bytes.
    if (!length.isNull() && value != length) return QStringLiteral("Content-Length is given twice with different values");
    length = value;
    // Eighteen digits always fit in a qint64, so the conversion below cannot overflow.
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
  // Tested after the loop because the two headers may come in either order.
  if (chunked && !length.isNull()) return QStringLiteral("Content-Length and Transfer-Encoding must not come together");
  return {};
}

// Erasing moves the unread bytes to the front, so it is put off until more than a chunk of
// consumed bytes has gathered. An emptied buffer is reset without moving anything.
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
  // The limit is tested before each chunk, so the buffer can end up to one chunk above it.
  while (buffered() <= limit) {
    const size_t had = buffer_.size();
    buffer_.resize(had + kReadChunk);
    ssize_t n;
    do {
      n = ::recv(sock_, buffer_.data() + had, kReadChunk, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // The buffer was grown for a full chunk; this cuts it back to what arrived, which is nothing
    // when recv failed.
    buffer_.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) return false;
    // A socket that is merely empty is no failure, so the connection stays usable.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    // A short read means the socket is drained for now, which saves a further recv.
    if (static_cast<size_t>(n) < kReadChunk) return true;
  }
  return true;
}

// The shorter of the read timeout and the time left wins: with a timeout of 30000 and 4500 left it
// is 4500. A deadline in the past gives 0, so poll only looks and does not wait.
int HttpConnection::readWaitMs() const {
  if (readDeadline_ == Clock::time_point::max()) return readTimeoutMs_;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readDeadline_ - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, readTimeoutMs_));
}

bool HttpConnection::is_readable() const { return hasBuffered() || pollOne(sock_, POLLIN, readWaitMs()) > 0; }

bool HttpConnection::is_writable() const { return discardWrites_ || pollOne(sock_, POLLOUT, writeTimeoutMs_) > 0; }

// Touches the socket only when nothing is buffered, so a request that is already complete is
// served without waiting. It may return fewer bytes than asked for; the rest stays buffered.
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
  // Claiming full success lets the library believe its placeholder reply went out.
  if (discardWrites_) return static_cast<ssize_t>(size);
  if (pollOne(sock_, POLLOUT, writeTimeoutMs_) <= 0) return -1;
  ssize_t n;
  do {
    // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE, which by default
    // ends the process.
    n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool HttpConnection::sendResponse(const HttpResponse& response, bool closeAfter) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + ' ' + reasonOf(response.status) + "\r\n";
  out += "Content-Type: " + response.contentType.toStdString() + "\r\n";
  for (const auto& [name, value] : response.headers) out += name.toStdString() + ": " + value.toStdString() + "\r\n";
  // On a connection kept open, this length is how the client knows where the body ends.
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += closeAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  out.append(response.body.constData(), static_cast<size_t>(response.body.size()));
  const bool discarding = discardWrites_;
  // write drops its bytes while this flag is set, so it is lifted for the real answer and restored
  // afterwards.
  discardWrites_ = false;
  size_t sent = 0;
  // send may accept only part of the data, so the loop goes on from there, and the write timeout
  // applies to each piece. After a false return the client may hold half a response.
  while (sent < out.size()) {
    const ssize_t n = write(out.data() + sent, out.size() - sent);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  discardWrites_ = discarding;
  return sent == out.size();
}

// When getpeername fails, both outputs keep the values the caller passed in.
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
