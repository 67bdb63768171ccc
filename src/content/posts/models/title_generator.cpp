/*
 * Asks a completions service for a post title and cleans up the answer. generate() builds the
 * request with endpoint() and requestBody(), waits for the reply, and hands a 200 answer to
 * titleFrom(), which decodes, parses and shortens it. A missing key, no HTTP answer, another
 * status or an unusable body each end in a TitleGenerationError. The helpers for the body and the
 * title are static and need no network.
 */
#include "content/posts/models/title_generator.h"

#include "content/posts/models/completions_key.h"
#include "content/posts/models/title_generation_error.h"
#include "oravel/build_config.h"
#include "platform/log/named_logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>

#include <qcoro/qcorosignal.h>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("PostHelper"));
}

// The first `limit` UTF-16 units, without a lone half of a pair at the cut.
QString leftWhole(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    QString cut = text.left(limit);
    // With a limit of 80 and an emoji in units 80 and 81, the cut ends on the emoji's first half;
    // dropping it leaves 79 units. The cut is not empty here, as both limits in use are positive.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QByteArray jsonString(const QString& text)
{
    // QJsonDocument holds an array or object, not a bare string, so the text is wrapped in an
    // array to get Qt's escaping: a"b becomes ["a\"b"], and without the brackets "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);  // without the brackets
}

QString charsetOf(const QByteArray& contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Works with or without quotation marks around the name. When nothing matches, the capture is
    // empty, which titleFrom() takes as UTF-8.
    return charset.match(QString::fromLatin1(contentType)).captured(1);
}

}  // namespace

TitleGenerator::TitleGenerator(QUrl host, QString key, std::chrono::milliseconds timeout)
    : host_(std::move(host))
    , key_(std::move(key))
    , timeout_(timeout)
{
}

TitleGenerator TitleGenerator::configured()
{
    return TitleGenerator(QUrl(QString::fromUtf8(build_config::completionsHost)), CompletionsKey::read());
}

QUrl TitleGenerator::endpoint() const
{
    QUrl url = host_;
    // Replaces any path the host URL carries; scheme, host and port stay.
    url.setPath(QStringLiteral("/v1/completions"));
    return url;
}

QByteArray TitleGenerator::requestBody(const QString& text)
{
    // Cut first and trimmed second, so leading blanks count towards the 500 units and the text
    // sent can be shorter.
    const QString shortened = leftWhole(text, promptTextLimit).trimmed();
    const QString prompt = QStringLiteral("Write a title for this post: ") + shortened + QStringLiteral(" Title:");
    // Joined by hand because QJsonObject sorts its keys and would lose this order. The prompt is
    // the one part that varies, so it alone needs escaping.
    return QByteArrayLiteral("{\"model\":\"gpt-3.5-turbo-instruct\",\"prompt\":") + jsonString(prompt)
        + QByteArrayLiteral(",\"temperature\":0.5,\"max_tokens\":100,\"top_p\":0.7}");
}

QString TitleGenerator::titleFrom(const QByteArray& body, const QByteArray& contentType)
{
    // JSON is UTF-8 unless the answer names another character set.
    const QString charset = charsetOf(contentType);
    QString text;
    if (charset.isEmpty()) {
        text = QString::fromUtf8(body);
    } else {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (!decoder.isValid())
            throw TitleGenerationError(QStringLiteral("The answer names an unknown character set: ") + charset);
        text = decoder.decode(body);
    }
    QJsonParseError parseError{};
    // Encoded again because fromJson() accepts only UTF-8, whatever character set the answer came
    // in.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw TitleGenerationError(QStringLiteral("The answer is not a JSON object"));
    const QJsonArray choices = document.object().value(QStringLiteral("choices")).toArray();
    if (choices.isEmpty() || !choices.first().isObject())
        throw TitleGenerationError(QStringLiteral("The answer holds no choices"));
    const QJsonValue answer = choices.first().toObject().value(QStringLiteral("text"));
    // Only a missing or null text is an error. An empty string passes and gives an empty title,
    // and a number is turned into its text.
    if (answer.isUndefined() || answer.isNull())
        throw TitleGenerationError(QStringLiteral("The answer's first choice holds no text"));
    // Trimmed before the quotation marks go, so blanks inside them stay.
    QString title = answer.toVariant().toString().trimmed();
    // Removes every quotation mark, also those within the title, and does so before the cut so
    // that they do not use up the 80 units.
    title.remove(QLatin1Char('"'));
    return leftWhole(title, titleLimit);
}

QCoro::Task<QString> TitleGenerator::generate(QString text) const
{
    // key_ is read again after the wait, so the generator must outlive the task.
    logger().info(QStringLiteral("Calling the completion service"));
    if (key_.isEmpty()) {
        // The post is still unpublished: without a key it stays here.
        logger().info(QStringLiteral("No key for the completion service is configured; nothing was sent"));
        throw TitleGenerationError(TitleGenerationError::failed);
    }
    QNetworkRequest request(endpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + key_.toUtf8());
    // When this runs out Qt aborts the transfer and the reply still finishes, so the wait below
    // ends and the status 0 branch reports it.
    request.setTransferTimeout(int(timeout_.count()));

    // This resumes inside the reply's finished signal, so the manager and its
    // reply may only go later, never right here.
    struct DeleteLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };
    // The manager is the reply's parent, so its later deletion frees both, on the throwing paths
    // as well.
    const std::unique_ptr<QNetworkAccessManager, DeleteLater> network(new QNetworkAccessManager);
    QNetworkReply* reply = network->post(request, requestBody(text));
    // A reply that has already finished will not signal again, and waiting for it would never end.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the attribute is unset and converts to 0. Error statuses go on,
    // because their body is still wanted for the log.
    if (status == 0) {
        const bool late = reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError;
        throw TitleGenerationError(late ? QStringLiteral("The completion service did not answer in time")
                                        : QStringLiteral("The completion service cannot be reached: ")
                                            + reply->errorString());
    }
    const QByteArray body = reply->readAll();
    if (status != 200) {
        // A service may echo the request's headers; the key never reaches the log.
        QString answer = QString::fromUtf8(body);
        // The check at the top ensures that key_ is not empty here; replacing an empty string
        // would put the marker between all characters.
        answer.replace(key_, QStringLiteral("[key]"));
        logger().info(answer);
        throw TitleGenerationError(TitleGenerationError::failed);
    }
    co_return titleFrom(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}

}  // namespace oravel
