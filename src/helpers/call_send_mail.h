#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

// The one way the app sends an e-mail: hands the message to the sendEmail
// server function and waits for it to finish. Nothing is retried; a failure
// reaches the caller unchanged.
QCoro::Task<> callSendMail(QString to, std::optional<QString> replyTo, QString subject, QString body);

}  // namespace oravel
