/*
 * Creates the key file, or loads the one already there, and compares a presented key with the
 * result. An exclusive create picks the branch, so an existing key is never overwritten.
 */
#include "backend/mail/operator_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "core/error.h"

namespace oravel::backend {

OperatorKey OperatorKey::fromFile(const QString& path) {
  if (sodium_init() < 0) throw core::Error(core::StatusCode::Internal, QStringLiteral("libsodium cannot start"));
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // 24 random bytes give 32 base64url characters without padding (24 / 3 * 4), above the 16 that
    // a later read requires.
    QByteArray raw(24, Qt::Uninitialized);
    randombytes_buf(raw.data(), size_t(raw.size()));
    const QByteArray key = raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const bool ok = ::write(fd, key.constData(), size_t(key.size())) == key.size();
    ::close(fd);
    // A partly written key must not stay, because the next start would find the file and take the
    // reading branch.
    if (!ok) {
      ::unlink(native.constData());
      throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot write the operator key %1").arg(path));
    }
    return OperatorKey(QString::fromLatin1(key));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot read the operator key %1").arg(path));
  const QString key = QString::fromLatin1(file.readAll().trimmed());
  if (key.size() < 16) throw core::Error(core::StatusCode::Internal, QStringLiteral("The operator key %1 is too short").arg(path));
  ::chmod(native.constData(), 0600);
  return OperatorKey(key);
}

bool OperatorKey::matches(const QString& presented) const {
  const QByteArray a = key_.toLatin1(), b = presented.toLatin1();
  // sodium_memcmp compares equal lengths only, so a different size is refused first.
  return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace oravel::backend
