#include "backend/functions/issue_reports.h"

#include <sodium.h>

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

#include "backend/accounts/identity_service.h"
#include "backend/functions/github_issues.h"
#include "backend/mail/html_text.h"
#include "backend/mail/outbox.h"
#include "core/error.h"

Q_LOGGING_CATEGORY(lcIssueReports, "IssueReports")

namespace oravel::backend {

IssueReports::IssueReports(const QString& directory, Outbox& outbox, IdentityService& identity, FunctionSettings settings)
    : directory_(directory), outbox_(outbox), identity_(identity), settings_(std::move(settings)),
      limiter_(settings_.reportsPerHour) {
  if (!QDir().mkpath(directory_))
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot create the reports folder %1").arg(directory_));
  QFile::setPermissions(directory_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QJsonValue IssueReports::call(const FunctionCall& call) {
  const AuthenticatedUser& caller = call.requireCaller();
  const QString title = call.text(QStringLiteral("title")).trimmed();
  const QString description = call.text(QStringLiteral("description"));
  if (title.isEmpty() || title.size() > kMaxTitle || title.contains(u'\n') || title.contains(u'\r'))
    throw core::Error::invalidArgument(QStringLiteral("The title must be one line of 1 to %1 characters").arg(kMaxTitle));
  if (description.size() > kMaxDescription) throw core::Error::invalidArgument(QStringLiteral("The description is too long"));
  limiter_.take(caller.uid, identity_.nowMs());
  const auto account = identity_.account(caller.uid);
  QJsonObject report{{"title", title}, {"description", description}, {"reporter", caller.uid},
                     {"reporterEmail", account ? account->email : QString()},
                     {"date", QDateTime::fromMSecsSinceEpoch(identity_.nowMs(), Qt::UTC).toString(Qt::ISODate)}};
  if (settings_.filesIssues()) {
    try {
      report.insert("issue", GitHubIssues(settings_).file(title, description));
    } catch (const core::Error& e) {
      qCWarning(lcIssueReports).noquote() << "Filing a GitHub issue failed:" << e.message();
      report.insert("issueError", e.message());
    }
  }
  record(report);
  if (!settings_.supportAddress.isEmpty()) {
    MailMessage mail;
    mail.to = QStringList{settings_.supportAddress};
    mail.replyTo = report.value("reporterEmail").toString();
    mail.subject = QStringLiteral("[Bug report] ") + title;
    mail.body = description + (report.contains("issue") ? QStringLiteral("\n\nIssue: ") + report.value("issue").toString() : QString());
    outbox_.send(mail);
  }
  return QJsonValue::Null;
}

void IssueReports::record(const QJsonObject& report) const {
  QByteArray suffix(4, Qt::Uninitialized);
  randombytes_buf(suffix.data(), size_t(suffix.size()));
  const QString name = QStringLiteral("%1-%2.json").arg(identity_.nowMs(), 13, 10, QLatin1Char('0')).arg(QString::fromLatin1(suffix.toHex()));
  QSaveFile file(QDir(directory_).filePath(name));
  const QByteArray data = QJsonDocument(report).toJson();
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot record the report"));
}

QList<QJsonObject> IssueReports::list() const {
  QList<QJsonObject> reports;
  for (const QString& name : QDir(directory_).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::Reversed)) {
    QFile file(QDir(directory_).filePath(name));
    if (file.open(QIODevice::ReadOnly)) reports.append(QJsonDocument::fromJson(file.readAll()).object());
  }
  return reports;
}

HtmlPage IssueReports::page() const {
  const auto reports = list();
  QString body = QStringLiteral("<h1>Bug reports</h1><p id=\"count\">%1 report(s), newest first.</p>").arg(reports.size());
  for (const QJsonObject& r : reports) {
    QString issue;
    if (r.contains("issue")) issue = QStringLiteral("<p class=\"issue\">Issue: %1</p>").arg(HtmlText::linkified(r.value("issue").toString()));
    else if (r.contains("issueError")) issue = QStringLiteral("<p class=\"error\">Not filed: %1</p>").arg(HtmlText::escape(r.value("issueError").toString()));
    body += QStringLiteral("<article class=\"report\"><h2 class=\"title\">%1</h2><p>%2 &middot; %3</p>%4<pre class=\"description\">%5</pre></article>")
                .arg(HtmlText::escape(r.value("title").toString()), HtmlText::escape(r.value("reporterEmail").toString()),
                     HtmlText::escape(r.value("date").toString()), issue, HtmlText::linkified(r.value("description").toString()));
  }
  return HtmlText::page(QStringLiteral("Bug reports"), body);
}

}  // namespace oravel::backend
