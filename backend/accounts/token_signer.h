#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace oravel::backend {

// Signs and checks compact JSON Web Tokens with HMAC-SHA-256 under one
// secret key. The key lives in a file that only the owner may read; it is
// made on first use.
class TokenSigner {
 public:
  explicit TokenSigner(QByteArray key);
  // Reads the key file, or creates it (32 random bytes, mode 0600) when it
  // does not exist. Throws Error(INTERNAL) when neither works.
  static TokenSigner fromKeyFile(const QString& path);

  QString sign(const QJsonObject& claims) const;
  // The claims of a token whose signature holds; none for anything else
  // (malformed, another algorithm, a wrong signature). Expiry is the
  // caller's concern.
  std::optional<QJsonObject> verify(const QString& token) const;

  static constexpr int kKeyBytes = 32;

 private:
  QByteArray mac(const QByteArray& signingInput) const;
  QByteArray key_;
};

}  // namespace oravel::backend
