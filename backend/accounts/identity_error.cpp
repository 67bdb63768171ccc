/*
 * Builds the error's texts: the bare code as what(), and a message that adds the detail when there
 * is one.
 */
#include "backend/accounts/identity_error.h"

namespace oravel::backend {

IdentityError::IdentityError(const QString& code, const QString& detail, int httpStatus)
    : std::runtime_error(code.toStdString()), code_(code), detail_(detail), httpStatus_(httpStatus) {}

QString IdentityError::message() const {
  return detail_.isEmpty() ? code_ : code_ + QStringLiteral(" : ") + detail_;
}

}  // namespace oravel::backend
