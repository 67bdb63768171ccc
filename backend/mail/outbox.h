#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <optional>

#include "backend/mail/mail_message.h"
#include "backend/mail/smtp_settings.h"

namespace oravel::backend {

// Every mail the system sends: written as an RFC 5322 file into the data
// folder's outbox, then, when SMTP is configured, delivered through it.
// Thread-safe.
class Outbox {
 public:
  Outbox(const QString& directory, QString fromAddress, SmtpSettings smtp = {});

  // Dates and numbers the message, keeps it, and delivers it. Throws
  // Error(INVALID_ARGUMENT) for a malformed message (nothing kept) and
  // Error(INTERNAL) when it cannot be kept. A failed SMTP delivery is
  // logged and leaves the message in the outbox.
  MailMessage send(MailMessage message);
  // The newest messages first.
  QList<MailMessage> list(int limit = 200) const;
  QString fromAddress() const { return from_; }
  QString directory() const { return directory_; }

 private:
  QString directory_;
  QString from_;
  SmtpSettings smtp_;
  std::atomic<qint64> sequence_ = 0;
};

}  // namespace oravel::backend
