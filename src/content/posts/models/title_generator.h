#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

#include <qcoro/qcorotask.h>

namespace oravel {

// Proposes a title for a post's text: one completions request to a service
// whose host is fixed when the app is built. Without a key nothing is sent,
// so a member's unpublished text never leaves the machine for nothing; a
// request that takes longer than the time limit is given up.
class TitleGenerator {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};
    static constexpr int promptTextLimit = 500;  // characters of the post sent
    static constexpr int titleLimit = 80;        // characters of the title kept

    // host: scheme, host and optional port; the request goes to /v1/completions.
    TitleGenerator(QUrl host, QString key, std::chrono::milliseconds timeout = defaultTimeout);
    // The build's host with the key from the environment files.
    static TitleGenerator configured();

    QUrl endpoint() const;
    bool hasKey() const { return !key_.isEmpty(); }
    std::chrono::milliseconds timeout() const { return timeout_; }

    // The proposed title; throws TitleGenerationError.
    QCoro::Task<QString> generate(QString text) const;

    // The request body for a post's text (members in the service's order).
    static QByteArray requestBody(const QString& text);
    // The title in an answer's body; the text is UTF-8 unless contentType
    // names another character set. Throws TitleGenerationError.
    static QString titleFrom(const QByteArray& body, const QByteArray& contentType);

private:
    QUrl host_;
    QString key_;
    std::chrono::milliseconds timeout_;
};

}  // namespace oravel
