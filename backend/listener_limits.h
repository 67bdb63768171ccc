#pragma once

#include <chrono>

#include "backend/connection_reactor.h"

namespace oravel::backend {

// What the HTTP listener lets each client hold, and how long it waits.
struct ListenerLimits {
  int workers = 32;
  int connectionsPerOrigin = 256;
  int waitsPerOrigin = 128;
  int backlog = 1024;
  qint64 maxBodyBytes = 10 * 1024 * 1024;
  ConnectionReactor::Timing timing = {};
  std::chrono::milliseconds requestRead{30000};  // a request's body must be read within this
};

}  // namespace oravel::backend
