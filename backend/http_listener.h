#pragma once

#include <httplib.h>

#include <atomic>

namespace oravel::backend {

// The HTTP server of the library, with connections that end promptly: a
// kept-alive connection waits for its next request only until the server
// stops, instead of for the whole keep-alive time. A request being served
// when the stop comes is answered in full and the connection closes after
// it, so stopping loses nothing and takes as long as the longest request
// in flight, not the keep-alive time.
class HttpListener : public httplib::Server {
 public:
  HttpListener();
  ~HttpListener() override;

  // Wakes every connection waiting for a request and stops accepting.
  // Connections close once their current request is answered.
  void stopPromptly();

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Waits for the next request on a kept-alive connection: true when bytes
  // arrive (or the peer hangs up, which the read then sees), false when
  // the keep-alive time ends or the server stops.
  bool awaitRequest(socket_t sock) const;

  int wake_ = -1;  // an eventfd, readable once stopping
  std::atomic<bool> stopping_ = false;
};

}  // namespace oravel::backend
