/*
 * Builds and checks HS256 tokens of the form header.claims.signature and manages the key file
 * behind them. fromKeyFile tries to create the file first and falls back to reading it, then hands
 * the key to the constructor. sign and verify both compute the MAC over the encoded header and
 * claims joined by a dot, so the two must agree on that text byte for byte.
 */
#include "backend/accounts/token_signer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>

#include "core/error.h"

namespace oravel::backend {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
}

// Gives nullopt for bad base64, bad JSON, or JSON that is not an object, so callers need one test
// for the three cases.
std::optional<QJsonObject> decodePart(const QByteArray& part) {
  const auto decoded = QByteArray::fromBase64Encoding(part, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

[[noreturn]] void keyFailure(const QString& path, const QString& why) {
  throw core::Error(core::StatusCode::Internal, QStringLiteral("Signing key %1: %2").arg(path, why));
}

// An empty result means the file could not be opened for creation, usually because it exists; the
// caller then tries to read it. A failed write throws instead.
QByteArray createKeyFile(const QString& path) {
  QByteArray key(TokenSigner::kKeyBytes, Qt::Uninitialized);
  randombytes_buf(key.data(), static_cast<size_t>(key.size()));
  const QByteArray native = QFile::encodeName(path);
  // O_EXCL makes the existence check and the creation one step, so of two processes starting
  // together just one creates the key and an existing key is not overwritten.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  const bool written = ::write(fd, key.constData(), static_cast<size_t>(key.size())) == key.size() && ::fsync(fd) == 0;
  ::close(fd);
  // Removing the partial file lets the next start create a new key instead of failing on one of
  // the wrong size.
  if (!written) {
    ::unlink(native.constData());
    keyFailure(path, QStringLiteral("cannot be written"));
  }
  return key;
}

}  // namespace

TokenSigner::TokenSigner(QByteArray key) : key_(std::move(key)) {
  if (sodium_init() < 0) throw core::Error(core::StatusCode::Internal, QStringLiteral("libsodium cannot start"));
  // libsodium takes the key as a bare pointer and reads 32 bytes from it, so a shorter key would
  // be read past its end.
  if (key_.size() != kKeyBytes) throw core::Error(core::StatusCode::Internal, QStringLiteral("A signing key has 32 bytes"));
}

TokenSigner TokenSigner::fromKeyFile(const QString& path) {
  // Must come before createKeyFile, which draws random bytes before the constructor gets to run.
  if (sodium_init() < 0) throw core::Error(core::StatusCode::Internal, QStringLiteral("libsodium cannot start"));
  QByteArray key = createKeyFile(path);
  if (!key.isEmpty()) return TokenSigner(key);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) keyFailure(path, QStringLiteral("cannot be read"));
  key = file.readAll();
  // A file of the wrong size is an error rather than replaced, since a new key would invalidate
  // the tokens signed so far.
  if (key.size() != kKeyBytes) keyFailure(path, QStringLiteral("is not a key of 32 bytes"));
  // Whoever copied the data folder may have widened the mode; narrow it again.
  ::chmod(QFile::encodeName(path).constData(), 0600);
  return TokenSigner(key);
}

QByteArray TokenSigner::mac(const QByteArray& signingInput) const {
  QByteArray out(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
  crypto_auth_hmacsha256(reinterpret_cast<unsigned char*>(out.data()),
                         reinterpret_cast<const unsigned char*>(signingInput.constData()),
                         static_cast<unsigned long long>(signingInput.size()),
                         reinterpret_cast<const unsigned char*>(key_.constData()));
  return out;
}

// The 32-byte MAC becomes 43 characters without padding. The URL alphabet has no dot, so verify
// can split the result into exactly three parts.
QString TokenSigner::sign(const QJsonObject& claims) const {
  const QByteArray input = encodePart({{"alg", "HS256"}, {"typ", "JWT"}}) + '.' + encodePart(claims);
  return QString::fromLatin1(input + '.' + mac(input).toBase64(kBase64Url));
}

std::optional<QJsonObject> TokenSigner::verify(const QString& token) const {
  const QByteArray raw = token.toLatin1();
  if (raw.size() > 8192 || token.size() != raw.size()) return std::nullopt;
  const QList<QByteArray> parts = raw.split('.');
  if (parts.size() != 3) return std::nullopt;
  const auto header = decodePart(parts[0]);
  if (!header || header->value("alg").toString() != QLatin1String("HS256")) return std::nullopt;
  const auto signature = QByteArray::fromBase64Encoding(parts[2], QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  // The length must be checked here, because the verify call below takes a pointer and reads 32
  // bytes without knowing the size.
  if (!signature || (*signature).size() != crypto_auth_hmacsha256_BYTES) return std::nullopt;
  // The MAC covers the parts as received; encoding the parsed JSON again could change key order or
  // spacing and break valid signatures.
  const QByteArray input = parts[0] + '.' + parts[1];
  if (crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char*>((*signature).constData()),
                                    reinterpret_cast<const unsigned char*>(input.constData()),
                                    static_cast<unsigned long long>(input.size()),
                                    reinterpret_cast<const unsigned char*>(key_.constData())) != 0)
    return std::nullopt;
  // The claims are decoded last, once the signature holds. A signed part that is not a JSON object
  // still gives nullopt.
  return decodePart(parts[1]);
}

}  // namespace oravel::backend
