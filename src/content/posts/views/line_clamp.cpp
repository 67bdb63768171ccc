#include "content/posts/views/line_clamp.h"

#include "views/link_text_view.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace oravel {

namespace {

// Where each character of the laid-out document came from in the text: rich
// text collapses runs of white space, so the two can differ in length. Entry
// i is the text position of document position i; one extra entry for the end.
QList<int> documentToText(const QString& text, const QString& document)
{
    // Any white space of the document (a collapsed run, a line break) stands
    // for the next white space of the text.
    const auto matches = [](QChar shown, QChar written) { return shown == written || (shown.isSpace() && written.isSpace()); };
    QList<int> map;
    map.reserve(document.size() + 1);
    int at = 0;
    for (const QChar c : document) {
        while (at < text.size() && !matches(c, text[at]) && text[at].isSpace())
            ++at;  // the rest of a collapsed run
        map.append(at);
        if (at < text.size())
            ++at;
    }
    map.append(int(text.size()));
    return map;
}

// How many characters of the last line stay when "…" must follow them
// within the width.
int shownBeforeEllipsis(const QString& line, const QFontMetrics& metrics, int width)
{
    const QString ellipsis(LineClamp::ellipsis);
    const int room = width - metrics.horizontalAdvance(ellipsis);
    if (metrics.horizontalAdvance(line) <= room)
        return int(line.size());
    const QString elided = metrics.elidedText(line, Qt::ElideRight, qMax(0, room));
    return elided.endsWith(ellipsis) ? int(elided.size()) - 1 : 0;
}

}  // namespace

LineClamp LineClamp::fit(const QString& text, const QList<LinkSpan>& spans, const QFont& font, int width, int maxLines)
{
    LineClamp whole{text, spans, false};
    // Each line but the last ends in a character, so there are at most size + 1.
    if (maxLines <= 0 || width <= 0 || text.size() < maxLines)
        return whole;

    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);  // as a word-wrapped label sets it
    document.setDefaultTextOption(option);
    document.setHtml(LinkTextView::toHtml(text, {}, QColor(), 0));
    document.setTextWidth(width);
    document.size();  // lays the whole document out

    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (lines + layout->lineCount() <= maxLines) {
            lines += layout->lineCount();
            continue;
        }
        const QTextLine last = layout->lineAt(maxLines - lines - 1);
        const QList<int> map = documentToText(text, document.toRawText());
        const int from = map.value(block.position() + last.textStart(), int(text.size()));
        const int to = map.value(block.position() + last.textStart() + last.textLength(), int(text.size()));
        QString line = text.mid(from, to - from);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        const int kept = from + shownBeforeEllipsis(line, QFontMetrics(font), width);

        LineClamp clamp{text.left(kept) + ellipsis, {}, true};
        for (const LinkSpan& span : spans) {
            if (span.start >= kept)
                continue;
            LinkSpan shown = span;
            shown.length = qMin(span.length, kept - span.start);
            clamp.spans.append(shown);
        }
        return clamp;
    }
    return whole;
}

}  // namespace oravel
