#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace oravel::backend {

// One outgoing e-mail and its RFC 5322 form (UTF-8 text, base64 body,
// encoded-word subject, CRLF line ends).
struct MailMessage {
  QString from;        // "Name <address>" or a bare address
  QStringList to;
  QString replyTo;     // may be empty
  QString subject;
  QString body;        // plain text
  QDateTime date;      // set when sent
  QString messageId;   // "<…@…>", set when sent

  // Throws Error(INVALID_ARGUMENT) when a header would break the message
  // (line breaks in an address or the subject, no recipient) or an
  // address is not one MailAddress reads.
  void validate() const;
  QByteArray toRfc5322() const;
  // Reads back what toRfc5322 wrote; none for anything else.
  static std::optional<MailMessage> fromRfc5322(const QByteArray& data);
};

}  // namespace oravel::backend
