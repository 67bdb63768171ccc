/*
 * Stores each outgoing message as one file, optionally passes it on by SMTP, and reads the files
 * back for listing. send() stamps, serializes, commits the file and then delivers, so a message is
 * on disk before a server sees it. File names carry the order: list() sorts by name and needs no
 * index.
 */
#include "backend/mail/outbox.h"

#include <sodium.h>

#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>

#include "backend/mail/mail_address.h"
#include "backend/mail/smtp_client.h"
#include "core/error.h"

Q_LOGGING_CATEGORY(lcOutbox, "Outbox")

namespace oravel::backend {

namespace {

QString randomHex(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  randombytes_buf(raw.data(), size_t(raw.size()));
  return QString::fromLatin1(raw.toHex());
}

}  // namespace

Outbox::Outbox(const QString& directory, QString fromAddress, SmtpSettings smtp)
    : directory_(directory), from_(std::move(fromAddress)), smtp_(std::move(smtp)) {
  if (sodium_init() < 0) throw core::Error(core::StatusCode::Internal, QStringLiteral("libsodium cannot start"));
  if (!QDir().mkpath(directory_))
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot create the outbox %1").arg(directory_));
  // Mails carry one-time links: only the owner may read them.
  QFile::setPermissions(directory_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

MailMessage Outbox::send(MailMessage message) {
  if (message.from.isEmpty()) message.from = from_;
  message.date = QDateTime::currentDateTimeUtc();
  message.messageId = QStringLiteral("<%1@oravel.localhost>").arg(randomHex(12));
  const QByteArray data = message.toRfc5322();  // validates
  // Names sort by time, then by a per-process sequence: newest last.
  const QString name = QStringLiteral("%1-%2-%3.eml")
                           .arg(message.date.toMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                           .arg(++sequence_, 8, 10, QLatin1Char('0'))
                           .arg(randomHex(4));
  // Zero padding makes text order match number order: 9 becomes 00000009 and sorts before
  // 00000010. The random end separates processes that reach the same millisecond and sequence.
  const QString path = QDir(directory_).filePath(name);
  // QSaveFile writes to a temporary file and renames it on commit(), so list() does not meet a
  // half-written .eml file.
  QSaveFile file(path);
  // Owner only from the first byte, whatever the umask: the mail holds one-time links.
  const bool opened = file.open(QIODevice::WriteOnly);
  if (opened) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!opened || file.write(data) != data.size() || !file.commit() ||
      !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot keep the message in the outbox"));
  if (smtp_.enabled()) {
    QStringList recipients;
    // validate() has read every address with the same parser.
    for (const QString& to : message.to) recipients << *MailAddress::ofMailbox(to);
    try {
      // Delivery runs on the caller's thread, so send() returns only after the SMTP exchange ends
      // or fails.
      SmtpClient(smtp_).send(*MailAddress::ofMailbox(message.from), recipients, data);
    } catch (const core::Error& e) {
      qCWarning(lcOutbox).noquote() << "Delivery of" << name << "failed:" << e.message();
    }
  }
  return message;
}

QList<MailMessage> Outbox::list(int limit) const {
  const QStringList names =
      QDir(directory_).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name | QDir::Reversed);
  QList<MailMessage> messages;
  for (const QString& name : names) {
    // Files that cannot be opened or parsed are skipped without counting towards the limit, so
    // older ones fill the places.
    if (messages.size() >= limit) break;
    QFile file(QDir(directory_).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // At most 4 MiB (4 << 20 bytes) of a file is read.
    if (auto m = MailMessage::fromRfc5322(file.read(4 << 20))) messages.append(std::move(*m));
  }
  return messages;
}

}  // namespace oravel::backend
