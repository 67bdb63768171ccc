#pragma once

#include <chrono>

#include "backend/connection_reactor.h"

namespace oravel::backend {

// What the HTTP listener lets each client hold, and how long it waits.
struct ListenerLimits {
  int workers = 32;
  // Per client origin (behind a trusted proxy: per forwarded client).
  int connectionsPerOrigin = 256;
  int waitsPerOrigin = 128;
  // A trusted reverse proxy carries the connections of all its clients.
  int connectionsPerProxy = 8192;
  int backlog = 1024;
  qint64 maxBodyBytes = 10 * 1024 * 1024;
  ConnectionReactor::Timing timing = {};
  std::chrono::milliseconds requestRead{30000};  // a request's body must be read within this

  // For a server inside the app it serves: one client on loopback. Long
  // waits and idle connections hold no worker, so a few workers keep up with
  // the handful of requests one client has under way; every worker thread
  // costs the process a malloc arena of its own.
  static ListenerLimits forOneLocalClient() {
    ListenerLimits limits;
    limits.workers = 2;
    return limits;
  }
};

}  // namespace oravel::backend
