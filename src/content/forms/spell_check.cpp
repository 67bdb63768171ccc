/*
 * Adds spelling suggestions to the context menu of a plain text editor. The event filter catches
 * the menu request on the viewport, takes the editor's standard menu, finds the word under the
 * pointer and, if the highlighter's checker rejects it, puts replacement actions on top. The
 * object is a child of the editor, while the highlighter it makes belongs to the editor's
 * document.
 */
#include "content/forms/spell_check.h"

#include "content/forms/spell_checker.h"
#include "content/forms/spelling_highlighter.h"
#include "platform/l10n/localization.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace oravel {

namespace {

// The word of the text at a cursor, selected; an empty selection when the
// cursor is not in a word. Letters and the marks written on them make words.
QTextCursor wordAt(QTextCursor cursor)
{
    const QString text = cursor.block().text();
    // The range test comes first, so the loops below may probe index -1 and the index one past the
    // end.
    const auto inWord = [&](qsizetype i) { return i >= 0 && i < text.size() && (text[i].isLetter() || text[i].isMark()); };
    qsizetype start = cursor.positionInBlock();
    qsizetype end = start;
    while (inWord(start - 1))
        --start;
    while (inWord(end))
        ++end;
    if (end <= start || !text.at(start).isLetter())
        return {};
    // Cursor positions count from the start of the document, the scan from the start of the block:
    // in a block at 100, a word at 4 to 9 selects 104 to 109.
    const int blockStart = cursor.block().position();
    cursor.setPosition(blockStart + int(start));
    cursor.setPosition(blockStart + int(end), QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace

SpellCheck* SpellCheck::attach(QPlainTextEdit* editor)
{
    return new SpellCheck(editor);
}

SpellCheck::SpellCheck(QPlainTextEdit* editor)
    : QObject(editor)
    , editor_(editor)
    , viewport_(editor->viewport())
    , highlighter_(new SpellingHighlighter(editor->document()))
{
    setObjectName(QStringLiteral("spellCheck"));
    viewport_->installEventFilter(this);
}

QMenu* SpellCheck::contextMenu(const QPoint& at)
{
    QMenu* menu = editor_->createStandardContextMenu(at);
    QTextCursor word = wordAt(editor_->cursorForPosition(at));
    if (word.selectedText().isEmpty())
        return menu;
    const QString misspelt = word.selectedText();
    const int block = word.block().position();
    // This is the filter the highlighter applies too, so a tag or link gets no suggestions. It
    // expects an offset within the block, hence the subtraction.
    if (!SpellingHighlighter::isChecked(misspelt, word.block().text(), word.selectionStart() - block)
        || highlighter_->checker().isCorrect(misspelt))
        return menu;
    // Inserting each suggestion before this same action keeps the checker's order; with a null one
    // insertAction appends.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    const QStringList suggestions = highlighter_->checker().suggestions(misspelt);
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, menu);
        // The captured cursor follows edits to the document, and insertText replaces its
        // selection; the lambda is mutable because that changes the captured copy.
        connect(action, &QAction::triggered, editor_, [editor = editor_, word, suggestion]() mutable {
            word.insertText(suggestion);
            editor->setTextCursor(word);
        });
        menu->insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(i18n("spelling.noSuggestions"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    return menu;
}

bool SpellCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || watched != viewport_)
        return false;
    const auto* request = static_cast<QContextMenuEvent*>(event);
    QMenu* menu = contextMenu(request->pos());
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request->globalPos());
    return true;
}

}  // namespace oravel
