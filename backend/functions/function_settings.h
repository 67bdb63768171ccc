#pragma once

#include <QString>

namespace oravel::backend {

// Configuration of the server functions. The GitHub token is a secret:
// it comes from the operator's settings and is never logged.
struct FunctionSettings {
  QString supportAddress = QStringLiteral("support@oravel.localhost");
  QString githubToken;
  QString githubRepository;  // "owner/name"; with a token, reports become issues there
  QString githubApiUrl = QStringLiteral("https://api.github.com");
  int mailsPerHour = 10;     // sendEmail calls per member
  int mailsPerRecipientPerHour = 10;  // sendEmail messages to one address other than the support mailbox
  int reportsPerHour = 10;   // createGitHubIssue calls per member
  // Beside each member's share, every client origin and the whole server
  // have one: new accounts cannot multiply what reaches the team.
  int supportMailsPerOriginPerHour = 10;
  int supportMailsPerHour = 100;
  int reportsPerOriginPerHour = 10;
  int reportsPerHourInAll = 100;
  int lookupsPerMinute = 60;  // getIDAndDisplayName calls per client origin
  int retentionDays = 30;    // how long a deleted account can be restored

  bool filesIssues() const { return !githubToken.isEmpty() && !githubRepository.isEmpty(); }
};

}  // namespace oravel::backend
