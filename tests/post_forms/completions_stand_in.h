#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace oravel::testing {

// A completions service on a loopback port the system picks: it records what
// each request carried and gives the answer the test set. A slow answer holds
// its request until the stand-in is released or destroyed.
class CompletionsStandIn {
public:
    struct Answer {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        bool slow = false;
    };
    struct Seen {
        std::string path;
        std::string contentType;
        std::string authorization;
        std::string body;
    };

    CompletionsStandIn();
    ~CompletionsStandIn();

    QUrl host() const;
    void setAnswer(Answer answer);
    // An answer of 200 whose first choice holds this text.
    static Answer titled(const QString& text);
    std::vector<Seen> seen() const;
    // Lets slow answers go.
    void release();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    Answer answer_;
    std::vector<Seen> seen_;
};

}  // namespace oravel::testing
