/*
 * Shows plain text with tappable spans as rich text. setContent() reduces the spans to a sorted,
 * non-overlapping list, and render() turns text and list into HTML in which each link carries its
 * index in that list. A tapped link comes back as "span:<index>", which activateSpan() turns into
 * a spanTapped signal with the span itself. A theme change renders again, since the link colour
 * and line height are written into the HTML.
 */
#include "views/link_text_view.h"

#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace oravel {

namespace {

QString escaped(QStringView text)
{
    // Escaping comes first; otherwise the inserted line breaks would be escaped too and appear as
    // text.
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
    // The links are internal indexes, not addresses, so they must reach linkActivated and not the
    // desktop's link handler.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this](const QString& href) {
        bool ok = false;
        // "span:12" gives 12; anything that is not a number after the prefix is ignored.
        const int index = href.mid(5).toInt(&ok);  // "span:<index>"
        if (ok)
            activateSpan(index);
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
        // Drops spans that are empty, overlap a kept one or run past the text; as end starts at 0,
        // negative starts go too. For 10 characters, (0, 4), (3, 2) and (4, 6) keep the first and
        // the last. The indexes used elsewhere count kept spans only.
        if (span.start < end || span.length <= 0 || span.start + span.length > text.size())
            continue;
        spans_.append(span);
        end = span.start + span.length;
    }
    ++contentVersion_;
    render();
}

void LinkTextView::activateSpan(int index)
{
    // Guards against an index outside the present list; such a call emits nothing.
    if (index >= 0 && index < spans_.size())
        emit spanTapped(spans_[index]);
}

QRect LinkTextView::spanRect(int index) const
{
    if (index < 0 || index >= spans_.size())
        return {};
    // Laid out the way the label lays out its own text: its font, its width.
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    // Positions in this document match those in the plain text: tags add no characters and each
    // line break counts as one.
    document.setHtml(text());
    document.setTextWidth(contentsRect().width());
    // Gives the zero-width caret box before a character, in document coordinates. Line lookups
    // count from the start of the block, hence the subtraction.
    const auto caretAt = [&document](int position) {
        const QTextBlock block = document.findBlock(position);
        const QTextLayout* layout = block.layout();
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        // A position without a line falls back to the block's corner with no size.
        if (!line.isValid())
            return QRectF(origin, QSizeF());
        const qreal x = line.cursorToX(position - block.position());
        return QRectF(origin + QPointF(x, line.y()), QSizeF(0, line.height()));
    };
    const LinkSpan& span = spans_[index];
    const QRectF first = caretAt(span.start);
    const QRectF last = caretAt(span.start + span.length);
    // Equal tops mean the span sits on one line and gets a tight box. A span that wraps gets the
    // full width from its first line's top to its last line's bottom.
    const QRectF area = first.top() == last.top() ? first.united(last)
                                                  : QRectF(0, first.top(), contentsRect().width(), last.bottom() - first.top());
    // Moves the box from document coordinates to the label's own.
    return area.toAlignedRect().translated(contentsRect().topLeft());
}

// Expects spans sorted, in range and without overlap, as setContent() leaves them, because the
// text is copied in a single forward pass.
QString LinkTextView::toHtml(const QString& text, const QList<LinkSpan>& spans, const QColor& link, int lineHeightPx)
{
    QString html;
    int at = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const LinkSpan& span = spans[i];
        // Plain text between the previous link and this one; empty when they touch.
        html += escaped(QStringView(text).mid(at, span.start - at));
        html += QStringLiteral("<a href=\"span:%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
                    .arg(i)
                    .arg(link.name(), escaped(QStringView(text).mid(span.start, span.length)));
        // Continues after the link, so its characters are not copied twice.
        at = span.start + span.length;
    }
    html += escaped(QStringView(text).mid(at));
    // A fixed line height, as the theme gives it: a proportional one would
    // scale the font's own (generous) line spacing. Members' texts keep their
    // runs of blanks and indentation.
    const QString lineHeight = lineHeightPx > 0 ? QStringLiteral("line-height:%1px; ").arg(lineHeightPx) : QString();
    // Both values go in with one arg() call, so a "%1" typed in the text is not taken for a
    // placeholder.
    return QStringLiteral("<p style=\"%1margin:0; white-space:pre-wrap;\">%2</p>").arg(lineHeight, html);
}

QString LinkTextView::themedHtml(const QString& text, const QList<LinkSpan>& spans)
{
    const ThemeTokens& t = Theme::tokens();
    const TextStyle style = t.role(TextRole::BodyMedium);
    // The style's line height is a factor of its font size; the product goes through the display
    // preferences before use.
    return toHtml(text, spans, t.link, DisplayPreferences::px(style.size * style.lineHeight));
}

void LinkTextView::render()
{
    setText(themedHtml(text_, spans_));
}

}  // namespace oravel
