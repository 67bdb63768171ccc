#pragma once

#include <httplib.h>

#include <chrono>
#include <thread>

namespace oravel::testing {

// Serves a bound stand-in on a thread of its own and returns once it runs.
// Stopping a server that has not begun listening does nothing, and its thread
// would then listen for ever, so a test that ends at once would hang in its
// teardown.
inline std::thread serveInBackground(httplib::Server& server)
{
    std::thread thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return thread;
}

}  // namespace oravel::testing
