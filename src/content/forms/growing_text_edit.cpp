/*
 * Keeps a text editor within a length limit and fits its height to its lines. Each change passes
 * through onChanged(), which cuts, refits and then reports, while composing_ holds back the cut
 * and the report, and quiet_ the report alone.
 */
#include "content/forms/growing_text_edit.h"

#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace oravel {

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, int maxLength, QWidget* parent)
    : QPlainTextEdit(parent)
    , minLines_(minLines)
    , maxLines_(maxLines)
    , maxLength_(maxLength)
{
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::onChanged);
    fitHeight();
}

void GrowingTextEdit::setTextQuietly(const QString& text)
{
    quiet_ = true;
    setPlainText(text.left(maxLength_));
    quiet_ = false;
    fitHeight();
}

void GrowingTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Set before the base class handles the event, because the text it commits triggers
    // onChanged() at once.
    composing_ = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
    if (!composing_)
        enforceLimit();
}

void GrowingTextEdit::onChanged()
{
    if (!composing_)
        enforceLimit();
    fitHeight();
    if (!quiet_ && !composing_)
        emit textEdited(toPlainText());
}

void GrowingTextEdit::enforceLimit()
{
    const QString text = toPlainText();
    if (text.size() <= maxLength_)
        return;
    // Keep what fits; the cursor stays at the end of the kept text.
    QString kept = text.left(maxLength_);
    // A cut between the halves of a surrogate pair would leave a broken character, so with a limit
    // of 80 the kept text may have 79 units.
    if (kept.back().isHighSurrogate())
        kept.chop(1);
    // setPlainText() enters onChanged() again; quiet_ silences that inner call, and restoring the
    // old value keeps setTextQuietly() silent.
    const bool wasQuiet = std::exchange(quiet_, true);
    setPlainText(kept);
    moveCursor(QTextCursor::End);
    quiet_ = wasQuiet;
}

void GrowingTextEdit::fitHeight()
{
    // Visual lines: a wrapped paragraph counts as the lines it takes.
    int lines = 0;
    // A block without laid-out lines still counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, minLines_, maxLines_);
    const int line = fontMetrics().lineSpacing();
    const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
    setFixedHeight(lines * line + frame);
}

}  // namespace oravel
