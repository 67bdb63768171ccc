/*
 * Ties each status code to its wire name and its default HTTP status, and builds the errors that
 * carry them. A single table serves lookups by code and by name. Neither kind of lookup fails on
 * an unfamiliar input: both end at Unknown.
 */
#include "core/error.h"

#include <array>
#include <utility>

namespace oravel::core {
namespace {

struct StatusInfo {
  StatusCode code;
  const char* name;
  int http;
};

// Unknown must stay at index 2, because info() returns that row for a code it cannot find.
constexpr std::array<StatusInfo, 17> kStatuses{{
    {StatusCode::Ok, "OK", 200},
    {StatusCode::Cancelled, "CANCELLED", 499},
    {StatusCode::Unknown, "UNKNOWN", 500},
    {StatusCode::InvalidArgument, "INVALID_ARGUMENT", 400},
    {StatusCode::DeadlineExceeded, "DEADLINE_EXCEEDED", 504},
    {StatusCode::NotFound, "NOT_FOUND", 404},
    {StatusCode::AlreadyExists, "ALREADY_EXISTS", 409},
    {StatusCode::PermissionDenied, "PERMISSION_DENIED", 403},
    {StatusCode::ResourceExhausted, "RESOURCE_EXHAUSTED", 429},
    {StatusCode::FailedPrecondition, "FAILED_PRECONDITION", 400},
    {StatusCode::Aborted, "ABORTED", 409},
    {StatusCode::OutOfRange, "OUT_OF_RANGE", 400},
    {StatusCode::Unimplemented, "UNIMPLEMENTED", 501},
    {StatusCode::Internal, "INTERNAL", 500},
    {StatusCode::Unavailable, "UNAVAILABLE", 503},
    {StatusCode::DataLoss, "DATA_LOSS", 500},
    {StatusCode::Unauthenticated, "UNAUTHENTICATED", 401},
}};

const StatusInfo& info(StatusCode code) {
  for (const auto& s : kStatuses) {
    if (s.code == code) return s;
  }
  return kStatuses[2];
}

}  // namespace

// An httpStatus of 0 means unset: NotFound then carries 404 from the table, while a nonzero
// argument wins over it.
Error::Error(StatusCode code, const QString& message, int httpStatus)
    : std::runtime_error(message.toStdString()),
      code_(code),
      message_(message),
      httpStatus_(httpStatus ? httpStatus : defaultHttpStatus(code)) {}

QString Error::statusName(StatusCode code) { return QString::fromLatin1(info(code).name); }

// The match is exact, case included, so "not_found" gives Unknown.
StatusCode Error::codeFromName(const QString& name) {
  for (const auto& s : kStatuses) {
    if (name == QLatin1String(s.name)) return s.code;
  }
  return StatusCode::Unknown;
}

int Error::defaultHttpStatus(StatusCode code) { return info(code).http; }

}  // namespace oravel::core
