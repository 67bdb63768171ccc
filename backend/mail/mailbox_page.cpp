#include "backend/mail/mailbox_page.h"

#include "backend/mail/html_text.h"

namespace oravel::backend {

HtmlPage MailboxPage::render(const QList<MailMessage>& messages) {
  QString body = QStringLiteral("<h1>Mailbox</h1><p id=\"count\">%1 message(s), newest first.</p>").arg(messages.size());
  for (const MailMessage& m : messages) {
    body += QStringLiteral(
                "<article class=\"message\"><h2 class=\"subject\">%1</h2><dl>"
                "<dt>From</dt><dd class=\"from\">%2</dd><dt>To</dt><dd class=\"to\">%3</dd>%4"
                "<dt>Date</dt><dd class=\"date\">%5</dd></dl><pre class=\"body\">%6</pre></article>")
                .arg(HtmlText::escape(m.subject), HtmlText::escape(m.from),
                     HtmlText::escape(m.to.join(QStringLiteral(", "))),
                     m.replyTo.isEmpty() ? QString()
                                         : QStringLiteral("<dt>Reply-To</dt><dd class=\"reply-to\">%1</dd>")
                                               .arg(HtmlText::escape(m.replyTo)),
                     HtmlText::escape(m.date.toUTC().toString(Qt::ISODate)), HtmlText::linkified(m.body));
  }
  return HtmlText::page(QStringLiteral("Mailbox"), body);
}

}  // namespace oravel::backend
