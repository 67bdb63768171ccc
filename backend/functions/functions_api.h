#pragma once

#include <QJsonValue>

#include "backend/http_exchange.h"
#include "backend/functions/account_deletion.h"
#include "backend/functions/contact_mail.h"
#include "backend/functions/issue_reports.h"
#include "backend/functions/member_lookup.h"
#include "backend/functions/replies_cleanup.h"

namespace oravel::backend {

class IdTokenVerifier;

// The callable functions at /{project}/{region}/{name}: body {"data": …},
// answer {"result": …} or {"error": {status, message}}. A bearer ID token,
// when sent, is verified first; a bad one is UNAUTHENTICATED.
class FunctionsApi {
 public:
  struct Functions {
    MemberLookup& lookup;
    RepliesCleanup& replies;
    AccountDeletion& deletion;
    ContactMail& mail;
    IssueReports& reports;
  };
  FunctionsApi(const IdTokenVerifier& verifier, Functions functions) : verifier_(verifier), functions_(functions) {}

  // Paths of the form /{project}/{region}/{name}.
  static bool serves(const QString& path);
  HttpResponse handle(const HttpRequest& request);

 private:
  QJsonValue dispatch(const QString& name, const FunctionCall& call);

  const IdTokenVerifier& verifier_;
  Functions functions_;
};

}  // namespace oravel::backend
