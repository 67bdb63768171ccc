#pragma once

#include <QString>
#include <stdexcept>

namespace oravel::backend {

// A failure of an account call in the account protocol's own terms: a code
// such as "EMAIL_EXISTS", an optional detail, and the HTTP status.
class IdentityError : public std::runtime_error {
 public:
  explicit IdentityError(const QString& code, const QString& detail = QString(), int httpStatus = 400);

  QString code() const { return code_; }
  // "CODE" or "CODE : detail", as the protocol's error message.
  QString message() const;
  int httpStatus() const { return httpStatus_; }

 private:
  QString code_;
  QString detail_;
  int httpStatus_;
};

}  // namespace oravel::backend
