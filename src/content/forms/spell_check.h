#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QPlainTextEdit;
class QPoint;

namespace oravel {

class SpellingHighlighter;

// Spell checking for a body field: misspelt words are underlined as the
// member types, and the context menu of one offers the dictionary's
// suggestions above the usual editing entries; choosing one replaces the word.
class SpellCheck : public QObject {
    Q_OBJECT
public:
    static SpellCheck* attach(QPlainTextEdit* editor);

    SpellingHighlighter* highlighter() const { return highlighter_; }
    // The context menu for a point of the editor's viewport; the caller owns it.
    QMenu* contextMenu(const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SpellCheck(QPlainTextEdit* editor);

    QPlainTextEdit* editor_;
    QWidget* viewport_;  // kept: the filter hears of it while the editor is torn down
    SpellingHighlighter* highlighter_;
};

}  // namespace oravel
