#pragma once

#include <QString>

namespace oravel::backend {

// The app's rules for e-mail addresses and passwords, applied again by the
// server so no client can slip past them.
class CredentialRules {
 public:
  // An address of the usual kind: local part, "@", a domain of at least two labels.
  static bool isValidEmail(const QString& email);
  // Empty when the password is acceptable, else why not (a short English text).
  static QString passwordProblem(const QString& password);

  static constexpr int kMinPasswordLength = 8;
  static constexpr int kMaxPasswordLength = 64;
};

}  // namespace oravel::backend
