/*
 * Runs a local HTTP server that gives completion requests a preset answer and keeps what was sent,
 * so a client can be tested over real connections. The handler runs on the server's side while
 * tests call from their own thread, so seen_, answer_ and releasing_ are shared under mutex_. A
 * slow answer is held until release() or a time limit.
 */
#include "completions_stand_in.h"
#include "serve_in_background.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

namespace oravel::testing {

CompletionsStandIn::CompletionsStandIn()
{
    server_.Post("/v1/completions", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        seen_.push_back({request.path, request.get_header_value("Content-Type"),
                         request.get_header_value("Authorization"), request.body});
        const Answer answer = answer_;
        // The wait gives up mutex_, so setAnswer, seen and release can still get in. After 20
        // seconds the answer goes out anyway.
        if (answer.slow)
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return releasing_; });
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    });
    // One request per connection: stopping does not wait out an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = oravel::testing::serveInBackground(server_);
}

CompletionsStandIn::~CompletionsStandIn()
{
    // Frees a held handler first, or the join could wait for its time limit.
    release();
    server_.stop();
    thread_.join();
}

QUrl CompletionsStandIn::host() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_));
}

void CompletionsStandIn::setAnswer(Answer answer)
{
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

CompletionsStandIn::Answer CompletionsStandIn::titled(const QString& text)
{
    const QJsonObject choice{{QStringLiteral("text"), text}, {QStringLiteral("index"), 0}};
    const QJsonObject body{{QStringLiteral("id"), QStringLiteral("cmpl-1")},
                           {QStringLiteral("choices"), QJsonArray{choice}}};
    return {200, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), false};
}

std::vector<CompletionsStandIn::Seen> CompletionsStandIn::seen() const
{
    std::lock_guard lock(mutex_);
    return seen_;
}

void CompletionsStandIn::release()
{
    {
        std::lock_guard lock(mutex_);
        releasing_ = true;
    }
    released_.notify_all();
}

}  // namespace oravel::testing
