#pragma once

#include <QString>
#include <stdexcept>

namespace oravel::core {

// Canonical status codes of the document store protocol.
enum class StatusCode {
  Ok,
  Cancelled,
  Unknown,
  InvalidArgument,
  DeadlineExceeded,
  NotFound,
  AlreadyExists,
  PermissionDenied,
  ResourceExhausted,
  FailedPrecondition,
  Aborted,
  OutOfRange,
  Unimplemented,
  Internal,
  Unavailable,
  DataLoss,
  Unauthenticated,
};

// The one error type of the store layers: a status code, a message, and the
// HTTP status it travels with (derived from the code unless set explicitly).
class Error : public std::runtime_error {
 public:
  Error(StatusCode code, const QString& message, int httpStatus = 0);

  StatusCode code() const { return code_; }
  QString message() const { return message_; }
  int httpStatus() const { return httpStatus_; }
  // The status name as it appears on the wire, e.g. "NOT_FOUND".
  QString statusName() const { return statusName(code_); }

  static QString statusName(StatusCode code);
  static StatusCode codeFromName(const QString& name);
  static int defaultHttpStatus(StatusCode code);

  static Error invalidArgument(const QString& message) { return {StatusCode::InvalidArgument, message}; }

 private:
  StatusCode code_;
  QString message_;
  int httpStatus_;
};

}  // namespace oravel::core
