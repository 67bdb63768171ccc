#pragma once

#include <QJsonValue>

#include "backend/functions/function_call.h"
#include "backend/functions/function_settings.h"
#include "backend/functions/rate_limiter.h"

namespace oravel::backend {

class IdentityService;
class Outbox;

// sendEmail, for signed-in members only, and only to the support mailbox
// or to the caller's own verified address (anything else would make the
// server an open relay: anyone can sign up with someone else's address);
// a few messages per member and hour, and per recipient and hour; mail to
// the team also has a share per client origin and one for the whole server.
// Addresses are read by MailAddress, as the envelope reads them.
class ContactMail {
 public:
  ContactMail(Outbox& outbox, IdentityService& identity, FunctionSettings settings);
  enum class Recipients { OwnOrSupport, OwnAddressOnly };
  QJsonValue call(const FunctionCall& call, Recipients recipients = Recipients::OwnOrSupport);

  static constexpr int kMaxSubject = 512;
  static constexpr int kMaxBody = 200000;

 private:
  bool isSupport(const QString& address) const;
  // The address a field names, if it is one the caller may write to.
  QString allowedAddress(const QString& field, const QString& text, const QString& ownVerified, Recipients recipients) const;

  Outbox& outbox_;
  IdentityService& identity_;
  FunctionSettings settings_;
  RateLimiter limiter_;
  RateLimiter recipients_;
  RateLimiter supportByOrigin_, supportInAll_;
};

}  // namespace oravel::backend
