#pragma once

#include <QString>

namespace oravel::backend {

// Who a valid ID token speaks for.
struct AuthenticatedUser {
  QString uid;
  QString email;
  bool emailVerified = false;
  qint64 authTimeSeconds = 0;  // when this session signed in
};

// Turns a bearer ID token into the member it names.
class IdTokenVerifier {
 public:
  virtual ~IdTokenVerifier() = default;
  // Throws Error(UNAUTHENTICATED) for a malformed, forged, expired or revoked token.
  virtual AuthenticatedUser verify(const QString& idToken) const = 0;
};

}  // namespace oravel::backend
