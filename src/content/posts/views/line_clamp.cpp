#include "content/posts/views/line_clamp.h"

#include "views/link_text_view.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace oravel {

namespace {

// Where the characters of the laid-out document came from in the text: rich
// text collapses runs of white space, so the two can differ. Entry i is the
// text position of document position i, for positions up to `upTo`.
QList<int> documentToText(const QString& text, const QString& document, int upTo)
{
    // Any white space of the document (a collapsed run, a line break) stands
    // for the next white space of the text.
    const auto matches = [](QChar shown, QChar written) { return shown == written || (shown.isSpace() && written.isSpace()); };
    QList<int> map;
    map.reserve(upTo + 1);
    int at = 0;
    for (qsizetype i = 0; i < document.size() && i <= upTo; ++i) {
        const QChar c = document[i];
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

struct TextRange {
    int from = 0;
    int to = 0;
};

// Lays the text out as the view draws it and gives the text range of line
// number `lineNumber` (from 1), provided there are at least `needed` lines.
std::optional<TextRange> lineOfText(const QString& text, const QFont& font, int width, int lineNumber, int needed)
{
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
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    if (lines < needed)
        return std::nullopt;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (lineNumber > layout->lineCount()) {
            lineNumber -= layout->lineCount();
            continue;
        }
        const QTextLine line = layout->lineAt(lineNumber - 1);
        const int start = block.position() + line.textStart();
        const int end = start + line.textLength();
        const QList<int> map = documentToText(text, document.toRawText(), end);
        return TextRange{map.value(start, int(text.size())), map.value(end, int(text.size()))};
    }
    return std::nullopt;
}

LineClamp cutAfter(const QString& text, const QList<LinkSpan>& spans, int kept)
{
    LineClamp clamp{text.left(kept) + LineClamp::ellipsis, {}, true};
    for (const LinkSpan& span : spans) {
        if (span.start >= kept)
            continue;
        LinkSpan shown = span;
        shown.length = qMin(span.length, kept - span.start);
        clamp.spans.append(shown);
    }
    return clamp;
}

}  // namespace

LineClamp LineClamp::fit(const QString& text, const QList<LinkSpan>& spans, const QFont& font, int width, int maxLines)
{
    // Each line but the last ends in a character, so there are at most size + 1.
    if (maxLines <= 0 || width <= 0 || text.size() < maxLines)
        return {text, spans, false};

    // Only the start of a long text is laid out, twice what the lines could
    // hold at an average character width, and more only when that falls
    // short: a card costs what it shows, not what its post holds.
    const QFontMetrics metrics(font);
    qsizetype length = qMax<qsizetype>(256, qsizetype(maxLines + 2) * 2 * (width / qMax(1, metrics.averageCharWidth()) + 1));
    for (;;) {
        const bool whole = length >= text.size();
        // A part's last line may end in a cut word, which can change where the
        // line before it breaks; the lines before those two are as in the whole.
        const auto last = lineOfText(whole ? text : text.left(length), font, width, maxLines, whole ? maxLines + 1 : maxLines + 2);
        if (last) {
            QString line = text.mid(last->from, last->to - last->from);
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
            return cutAfter(text, spans, last->from + shownBeforeEllipsis(line, metrics, width));
        }
        if (whole)
            return {text, spans, false};
        length *= 2;
    }
}

}  // namespace oravel
