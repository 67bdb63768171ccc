#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>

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
// GitHub: it stays recorded with the failure noted. Each member, each
// client origin and the whole server have a share of reports per hour.
class IssueReports {
 public:
  IssueReports(const QString& directory, Outbox& outbox, IdentityService& identity, FunctionSettings settings);
  QJsonValue call(const FunctionCall& call);

  // The recorded reports, newest first, `count` of them from `first` on.
  QList<QJsonObject> list(qsizetype first = 0, qsizetype count = kPageSize) const;
  // One page of the reports page (0: the newest); `pageLink` makes the address of another.
  HtmlPage page(int number, const std::function<QString(int)>& pageLink) const;

  static constexpr qsizetype kPageSize = 25;
  // On the page a long description is cut here; the file keeps it whole.
  static constexpr qsizetype kShownDescription = 4000;

  static constexpr int kMaxTitle = 256;
  static constexpr int kMaxDescription = 400000;

 private:
  void record(const QJsonObject& report) const;

  QString directory_;
  Outbox& outbox_;
  IdentityService& identity_;
  FunctionSettings settings_;
  RateLimiter limiter_, byOrigin_, inAll_;
};

}  // namespace oravel::backend
