#include "helpers/call_send_mail.h"

#include "app/platform_services.h"
#include "platform/backend/functions_service.h"

#include <QVariantMap>

namespace oravel {

QCoro::Task<> callSendMail(QString to, std::optional<QString> replyTo, QString subject, QString body)
{
    QVariantMap arguments{
        {QStringLiteral("to"), to},
        // No reply-to travels as null, so the function tells it from an empty address.
        {QStringLiteral("replyTo"), replyTo ? QVariant(*replyTo) : QVariant::fromValue(nullptr)},
        {QStringLiteral("subject"), subject},
        {QStringLiteral("body"), body},
    };
    co_await serverFunctions().call(QStringLiteral("sendEmail"), std::move(arguments));
}

}  // namespace oravel
