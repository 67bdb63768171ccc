#include "views/link_text_view.h"

#include "theme/theme.h"
#include "theme/style_roles.h"

#include <algorithm>

namespace oravel {

namespace {

QString escaped(QStringView text)
{
    return text.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

}  // namespace

LinkTextView::LinkTextView(QWidget* parent)
    : QLabel(parent)
{
    setTextRole(this, TextRole::BodyMedium);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard | Qt::TextSelectableByMouse);
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this](const QString& href) {
        bool ok = false;
        const int index = href.mid(5).toInt(&ok);  // "span:<index>"
        if (ok && index >= 0 && index < spans_.size())
            emit spanTapped(spans_[index]);
    });
    connect(&Theme::instance(), &Theme::changed, this, &LinkTextView::render);
}

void LinkTextView::setContent(const QString& text, const QList<LinkSpan>& spans)
{
    text_ = text;
    spans_.clear();
    QList<LinkSpan> sorted = spans;
    std::sort(sorted.begin(), sorted.end(), [](const LinkSpan& a, const LinkSpan& b) { return a.start < b.start; });
    int end = 0;
    for (const LinkSpan& span : sorted) {
        if (span.start < end || span.length <= 0 || span.start + span.length > text.size())
            continue;
        spans_.append(span);
        end = span.start + span.length;
    }
    render();
}

QString LinkTextView::toHtml(const QString& text, const QList<LinkSpan>& spans, const QColor& link, int lineHeightPx)
{
    QString html;
    int at = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const LinkSpan& span = spans[i];
        html += escaped(QStringView(text).mid(at, span.start - at));
        html += QStringLiteral("<a href=\"span:%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
                    .arg(i)
                    .arg(link.name(), escaped(QStringView(text).mid(span.start, span.length)));
        at = span.start + span.length;
    }
    html += escaped(QStringView(text).mid(at));
    // A fixed line height, as the theme gives it: a proportional one would
    // scale the font's own (generous) line spacing. Members' texts keep their
    // runs of blanks and indentation.
    const QString lineHeight = lineHeightPx > 0 ? QStringLiteral("line-height:%1px; ").arg(lineHeightPx) : QString();
    return QStringLiteral("<p style=\"%1margin:0; white-space:pre-wrap;\">%2</p>").arg(lineHeight, html);
}

QString LinkTextView::themedHtml(const QString& text, const QList<LinkSpan>& spans)
{
    const ThemeTokens& t = Theme::tokens();
    const TextStyle style = t.role(TextRole::BodyMedium);
    return toHtml(text, spans, t.link, qRound(style.size * style.lineHeight));
}

void LinkTextView::render()
{
    setText(themedHtml(text_, spans_));
}

}  // namespace oravel
