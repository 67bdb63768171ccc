/*
 * Takes bug reports from identified callers and shows the stored ones as HTML. A call is
 * validated, counted against three limiters, optionally filed on GitHub, then written as one JSON
 * file and finally mailed. The folder is the only index: file names begin with the time, and list
 * and page take their order and counts from the names, so the naming in record must stay sortable.
 */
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

// The limiters read the member settings_, since the parameter has been moved from. That works only
// while settings_ is declared before them in the class, because members are initialised in
// declaration order.
IssueReports::IssueReports(const QString& directory, Outbox& outbox, IdentityService& identity, FunctionSettings settings)
    : directory_(directory), outbox_(outbox), identity_(identity), settings_(std::move(settings)),
      limiter_(settings_.reportsPerHour),
      byOrigin_(settings_.reportsPerOriginPerHour),
      inAll_(settings_.reportsPerHourInAll) {
  if (!QDir().mkpath(directory_))
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot create the reports folder %1").arg(directory_));
  // The reports hold members' e-mail addresses, so only the owner gets into the folder.
  QFile::setPermissions(directory_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QJsonValue IssueReports::call(const FunctionCall& call) {
  const AuthenticatedUser& caller = call.requireCaller();
  const QString title = call.text(QStringLiteral("title")).trimmed();
  const QString description = call.text(QStringLiteral("description"));
  // Line breaks at the ends went with trimmed(), so only inner ones are refused here. The title
  // later becomes a mail subject, which must stay one line.
  if (title.isEmpty() || title.size() > kMaxTitle || title.contains(u'\n') || title.contains(u'\r'))
    throw core::Error::invalidArgument(QStringLiteral("The title must be one line of 1 to %1 characters").arg(kMaxTitle));
  if (description.size() > kMaxDescription) throw core::Error::invalidArgument(QStringLiteral("The description is too long"));
  const qint64 now = identity_.nowMs();
  // The limiters run from narrow to wide. A refusal throws before the wider ones count the call,
  // so a member over their own share does not use up the server's.
  limiter_.take(caller.uid, now);
  // Calls without an origin would otherwise all be counted under one key, as if they came from one
  // client.
  if (!call.origin.isEmpty()) byOrigin_.take(call.origin, now);
  inAll_.take(QString(), now);
  const auto account = identity_.account(caller.uid);
  QJsonObject report{{"title", title}, {"description", description}, {"reporter", caller.uid},
                     {"reporterEmail", account ? account->email : QString()},
                     {"date", QDateTime::fromMSecsSinceEpoch(identity_.nowMs(), Qt::UTC).toString(Qt::ISODate)}};
  // Filing comes before record so that the link, or the reason it failed, is part of the stored
  // file.
  if (settings_.filesIssues()) {
    try {
      report.insert("issue", GitHubIssues(settings_).file(title, description));
    } catch (const core::Error& e) {
      qCWarning(lcIssueReports).noquote() << "Filing a GitHub issue failed:" << e.message();
      report.insert("issueError", e.message());
    }
  }
  record(report);
  // The report is on disk by now, so trouble with the mail cannot cost it.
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
  // Thirteen zero-padded digits of milliseconds make name order equal time order, as in
  // 1700000000000-0a1b2c3d.json. The random suffix keeps reports of the same millisecond apart.
  const QString name = QStringLiteral("%1-%2.json").arg(identity_.nowMs(), 13, 10, QLatin1Char('0')).arg(QString::fromLatin1(suffix.toHex()));
  const QString path = QDir(directory_).filePath(name);
  // QSaveFile writes to a temporary file and renames it on commit, so a reader never meets a
  // half-written report under the final name.
  QSaveFile file(path);
  const QByteArray data = QJsonDocument(report).toJson();
  const bool opened = file.open(QIODevice::WriteOnly);
  if (opened) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The tests run left to right: commit is reached only after a full write, and without it the
  // temporary file is discarded.
  if (!opened || file.write(data) != data.size() || !file.commit() ||
      !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot record the report"));
}

// A start beyond the last file gives an empty list. A file that cannot be opened is skipped, so a
// page may hold fewer than `count` reports.
QList<QJsonObject> IssueReports::list(qsizetype first, qsizetype count) const {
  QList<QJsonObject> reports;
  // Only the page's files are read: the folder may hold thousands.
  const QStringList names = QDir(directory_).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::Reversed);
  for (const QString& name : names.mid(first, count)) {
    QFile file(QDir(directory_).filePath(name));
    if (file.open(QIODevice::ReadOnly)) reports.append(QJsonDocument::fromJson(file.readAll()).object());
  }
  return reports;
}

HtmlPage IssueReports::page(int number, const std::function<QString(int)>& pageLink) const {
  const qsizetype total = QDir(directory_).entryList({QStringLiteral("*.json")}, QDir::Files).size();
  // Rounds up: 51 reports at 25 a page give (51 + 24) / 25 = 3 pages. An empty folder still counts
  // as one page, which keeps the range of the clamp below valid.
  const int pages = int(std::max<qsizetype>(1, (total + kPageSize - 1) / kPageSize));
  number = std::clamp(number, 0, pages - 1);
  const auto reports = list(number * kPageSize, kPageSize);
  QString nav;
  if (number > 0) nav += QStringLiteral("<a rel=\"prev\" href=\"%1\">Newer</a> ").arg(HtmlText::escape(pageLink(number - 1)));
  if (number + 1 < pages) nav += QStringLiteral("<a rel=\"next\" href=\"%1\">Older</a>").arg(HtmlText::escape(pageLink(number + 1)));
  // The links go in last, so a percent escape in an address is not taken for a place marker by a
  // later arg().
  QString body = QStringLiteral("<h1>Bug reports</h1><p id=\"count\">%1 report(s), newest first; page %2 of %3.</p><nav>%4</nav>")
                     .arg(total)
                     .arg(number + 1)
                     .arg(pages)
                     .arg(nav);
  for (const QJsonObject& r : reports) {
    QString description = r.value("description").toString();
    // The text is cut before it becomes HTML, so no tag or entity is split. A description of 5000
    // characters shows 4000 and notes 1000 more.
    if (description.size() > kShownDescription)
      description = description.left(kShownDescription) +
                    QStringLiteral("\n… (%1 more characters in the report's file)").arg(description.size() - kShownDescription);
    QString issue;
    if (r.contains("issue")) issue = QStringLiteral("<p class=\"issue\">Issue: %1</p>").arg(HtmlText::linkified(r.value("issue").toString()));
    else if (r.contains("issueError")) issue = QStringLiteral("<p class=\"error\">Not filed: %1</p>").arg(HtmlText::escape(r.value("issueError").toString()));
    // A single arg() call with all the strings replaces the markers in one pass, so a "%2" typed
    // into a title stays as typed.
    body += QStringLiteral("<article class=\"report\"><h2 class=\"title\">%1</h2><p>%2 &middot; %3</p>%4<pre class=\"description\">%5</pre></article>")
                .arg(HtmlText::escape(r.value("title").toString()), HtmlText::escape(r.value("reporterEmail").toString()),
                     HtmlText::escape(r.value("date").toString()), issue, HtmlText::linkified(description));
  }
  return HtmlText::page(QStringLiteral("Bug reports"), body + QStringLiteral("<nav>%1</nav>").arg(nav));
}

}  // namespace oravel::backend
