#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "backend/mail/smtp_settings.h"

namespace oravel::backend {

// Hands one message to an SMTP server (EHLO, optional AUTH PLAIN, MAIL,
// RCPT, DATA). The connection is plain, so credentials are only sent to a
// server on this machine. Throws Error(UNAVAILABLE) on any failure.
class SmtpClient {
 public:
  explicit SmtpClient(SmtpSettings settings) : settings_(std::move(settings)) {}

  void send(const QString& envelopeFrom, const QStringList& recipients, const QByteArray& message) const;

 private:
  SmtpSettings settings_;
};

}  // namespace oravel::backend
