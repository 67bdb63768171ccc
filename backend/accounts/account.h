#pragma once

#include <QString>

namespace oravel::backend {

// One member account as the account store keeps it.
struct Account {
  QString uid;
  QString email;          // lower-cased
  QString passwordHash;   // Argon2id, encoded
  bool emailVerified = false;
  bool disabled = false;
  qint64 createdAtMs = 0;
  qint64 lastLoginAtMs = 0;
  qint64 passwordUpdatedAtMs = 0;
  // Raised when a password changes; tokens of an older generation are void.
  qint64 tokenGeneration = 0;
};

// A one-time code sent by mail: verify an address or reset a password.
struct OobCode {
  QString uid;
  QString kind;   // "VERIFY_EMAIL" or "PASSWORD_RESET"
  QString email;  // the address it was sent to
  qint64 expiresAtMs = 0;
};

// A link mailed to the address an account left: following it puts that
// address back, as long as the account still has the one it changed to.
struct EmailRecovery {
  QString uid;
  QString email;          // the address the account changed to
  QString previousEmail;  // the address the link restores
  qint64 expiresAtMs = 0;
};

// A kept refresh token: whose, of which generation, and when its session
// signed in (the auth time every token refreshed from it carries).
struct RefreshTokenRecord {
  QString uid;
  qint64 generation = 0;
  qint64 authTimeMs = 0;
};

}  // namespace oravel::backend
