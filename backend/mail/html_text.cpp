/*
 * Turns plain text into HTML and wraps finished markup in a whole page. The body given to page()
 * goes in as it is, so callers pass outside text through escape() or linkified() first.
 */
#include "backend/mail/html_text.h"

#include <QRegularExpression>

namespace oravel::backend {

// The apostrophe is replaced after Qt's own escaping; the other way round, the ampersand of its
// entity would be escaped again.
QString HtmlText::escape(const QString& text) { return text.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;")); }

QString HtmlText::linkified(const QString& text) {
  static const QRegularExpression link(QStringLiteral(R"(https?://[^\s<>"']+)"));
  QString out;
  qsizetype last = 0;
  auto it = link.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += escape(text.mid(last, m.capturedStart() - last));
    // Links are matched in the raw text and each piece is escaped separately, so an ampersand in a
    // query stays part of its link.
    const QString href = escape(m.captured());
    out += QStringLiteral("<a href=\"%1\">%1</a>").arg(href);
    last = m.capturedEnd();
  }
  out += escape(text.mid(last));
  return out;
}

HtmlPage HtmlText::page(const QString& title, const QString& body, int status) {
  // One arg() call fills both places in a single pass, so a "%2" inside the title stays plain
  // text.
  const QString html = QStringLiteral(
                           "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                           "<title>%1</title><style>"
                           "body{font-family:sans-serif;max-width:48rem;margin:2rem auto;padding:0 1rem;color:#222}"
                           "article{border:1px solid #ccc;border-radius:8px;padding:1rem;margin:1rem 0}"
                           "pre{white-space:pre-wrap;word-break:break-word}dt{font-weight:bold}"
                           ".error{color:#b00020}.ok{color:#2e7d32}"
                           "</style></head><body>%2</body></html>\n")
                           .arg(escape(title), body);
  return {status, html.toUtf8()};
}

}  // namespace oravel::backend
