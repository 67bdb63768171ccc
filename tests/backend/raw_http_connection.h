#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace oravel::backend::testing {

// A plain TCP connection to a loopback port that sends exactly the bytes a
// test gives it and reads whole HTTP/1.1 responses, so tests can hold many
// connections open, send malformed heads or trickle bytes.
class RawHttpConnection {
 public:
  explicit RawHttpConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~RawHttpConnection() { ::close(fd_); }
  RawHttpConnection(const RawHttpConnection&) = delete;
  RawHttpConnection& operator=(const RawHttpConnection&) = delete;

  bool connected() const { return connected_; }

  bool sendRaw(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  bool send(const std::string& method, const std::string& path, const std::string& body = {},
            const std::string& type = "application/json") {
    return sendRaw(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
                   "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  }

  // One whole response (head and Content-Length body), or "" when none
  // came whole before the connection ended or `timeoutMs` passed.
  std::string response(int timeoutMs = 10000) {
    while (true) {
      const auto headEnd = pending_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const auto lengthAt = pending_.find("Content-Length: ");
        const size_t length = lengthAt < headEnd ? std::stoul(pending_.substr(lengthAt + 16)) : 0;
        if (pending_.size() >= headEnd + 4 + length) {
          std::string whole = pending_.substr(0, headEnd + 4 + length);
          pending_.erase(0, whole.size());
          return whole;
        }
      }
      if (!readSome(timeoutMs)) return {};
    }
  }

  // The status code of a response ("HTTP/1.1 200 OK" → 200), 0 for none.
  static int statusOf(const std::string& response) {
    return response.size() > 12 ? std::atoi(response.c_str() + 9) : 0;
  }

  // True when the server has closed the connection within `timeoutMs`.
  bool closedByServer(int timeoutMs) {
    while (readSome(timeoutMs)) {
    }
    return ended_;
  }

 private:
  bool readSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (ended_ || ::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int fd_;
  bool connected_ = false;
  bool ended_ = false;
  std::string pending_;
};

}  // namespace oravel::backend::testing
