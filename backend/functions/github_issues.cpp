/*
 * Posts one issue as JSON to the address in the settings and returns the link found in the reply.
 * The failures it detects, from an unusable address to an unexpected status, leave as core::Error,
 * the type IssueReports::call catches so that the report is still recorded.
 */
#include "backend/functions/github_issues.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "core/error.h"

namespace oravel::backend {

QString GitHubIssues::file(const QString& title, const QString& body) const {
  const QUrl api(settings_.githubApiUrl);
  if (!api.isValid() || (api.scheme() != QLatin1String("https") && api.scheme() != QLatin1String("http")))
    throw core::Error(core::StatusCode::Unavailable, QStringLiteral("The GitHub API address is not valid"));
  // The client takes only scheme, host and port; a path in the configured address is put back in
  // front of /repos below.
  const QString origin = api.scheme() + QStringLiteral("://") + api.authority();
  httplib::Client client(origin.toStdString());
  client.set_connection_timeout(10);
  client.set_read_timeout(20);
  const httplib::Headers headers{
      {"Authorization", "Bearer " + settings_.githubToken.toStdString()},
      {"Accept", "application/vnd.github+json"},
      {"X-GitHub-Api-Version", "2022-11-28"},
      {"User-Agent", "oravel-server"},
  };
  // One trailing slash is cut so the join has a single one: path /api/v3/ and repository o/r give
  // /api/v3/repos/o/r/issues.
  const QString path = api.path(QUrl::FullyEncoded).chopped(api.path().endsWith(u'/') ? 1 : 0) +
                       QStringLiteral("/repos/%1/issues").arg(settings_.githubRepository);
  const QByteArray payload = QJsonDocument(QJsonObject{{"title", title}, {"body", body}}).toJson(QJsonDocument::Compact);
  const auto result = client.Post(path.toStdString(), headers, payload.toStdString(), "application/json");
  if (!result) throw core::Error(core::StatusCode::Unavailable, QStringLiteral("GitHub cannot be reached"));
  // A created issue is answered with 201, so any other status, 200 included, counts as a refusal.
  if (result->status != 201)
    throw core::Error(core::StatusCode::Unavailable, QStringLiteral("GitHub answered %1").arg(result->status));
  return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value("html_url").toString();
}

}  // namespace oravel::backend
