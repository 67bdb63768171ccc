#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "backend/functions/function_call.h"
#include "backend/functions/function_settings.h"
#include "backend/functions/rate_limiter.h"
#include "backend/mail/html_page.h"

namespace oravel::backend {

class IdentityService;
class Outbox;

// createGitHubIssue: keeps every bug report in the data folder (listed on
// the reports page), mails it to the support mailbox, and, when GitHub is
// configured, files it as an issue. A report is never lost to a failing
// GitHub: it stays recorded with the failure noted.
class IssueReports {
 public:
  IssueReports(const QString& directory, Outbox& outbox, IdentityService& identity, FunctionSettings settings);
  QJsonValue call(const FunctionCall& call);

  // The recorded reports, newest first.
  QList<QJsonObject> list() const;
  HtmlPage page() const;

  static constexpr int kMaxTitle = 256;
  static constexpr int kMaxDescription = 400000;

 private:
  void record(const QJsonObject& report) const;

  QString directory_;
  Outbox& outbox_;
  IdentityService& identity_;
  FunctionSettings settings_;
  RateLimiter limiter_;
};

}  // namespace oravel::backend
