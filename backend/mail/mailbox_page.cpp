/*
 * Renders stored messages as one HTML page, in the order given; nothing here sorts them, so the
 * caller passes the newest first. Each body first has its local account links pointed at the
 * current server, then is escaped and given anchors.
 */
#include "backend/mail/mailbox_page.h"

#include <QRegularExpression>

#include "backend/mail/html_text.h"

namespace oravel::backend {

namespace {

bool isLoopback(const QString& host) {
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

QString withCurrentAccountLinks(const QString& body, const QUrl& accountPagesUrl) {
  if (!isLoopback(accountPagesUrl.host()) || accountPagesUrl.path().isEmpty()) return body;
  // The path and its question mark are a lookahead, so they must follow but are not replaced;
  // links to other paths keep their port.
  const QRegularExpression earlier(QStringLiteral(R"(http://(?:127\.0\.0\.1|localhost|\[::1\]):\d{1,5}(?=%1\?))")
                                       .arg(QRegularExpression::escape(accountPagesUrl.path())));
  QString relinked = body;
  return relinked.replace(earlier, accountPagesUrl.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::StripTrailingSlash));
}

}  // namespace

HtmlPage MailboxPage::render(const QList<MailMessage>& messages, const QUrl& accountPagesUrl) {
  QString body = QStringLiteral("<h1>Mailbox</h1><p id=\"count\">%1 message(s), newest first.</p>").arg(messages.size());
  for (const MailMessage& m : messages) {
    // All six values go in with one arg() call, so a "%1" in a subject or body is not taken for a
    // placeholder.
    body += QStringLiteral(
                "<article class=\"message\"><h2 class=\"subject\">%1</h2><dl>"
                "<dt>From</dt><dd class=\"from\">%2</dd><dt>To</dt><dd class=\"to\">%3</dd>%4"
                "<dt>Date</dt><dd class=\"date\">%5</dd></dl><pre class=\"body\">%6</pre></article>")
                .arg(HtmlText::escape(m.subject), HtmlText::escape(m.from),
                     HtmlText::escape(m.to.join(QStringLiteral(", "))),
                     m.replyTo.isEmpty() ? QString()
                                         : QStringLiteral("<dt>Reply-To</dt><dd class=\"reply-to\">%1</dd>")
                                               .arg(HtmlText::escape(m.replyTo)),
                     HtmlText::escape(m.date.toUTC().toString(Qt::ISODate)), HtmlText::linkified(withCurrentAccountLinks(m.body, accountPagesUrl)));
  }
  return HtmlText::page(QStringLiteral("Mailbox"), body);
}

}  // namespace oravel::backend
