#pragma once

#include <QPlainTextEdit>

namespace oravel {

// A plain text editor of the post forms: at least `minLines` high, growing
// with its text up to `maxLines` (then it scrolls), holding at most
// `maxLength` UTF-16 code units. Typing beyond the limit is cut off once an
// input method's composition has ended, so a half-composed word is not torn.
// Tab moves the focus on.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(int minLines, int maxLines, int maxLength, QWidget* parent = nullptr);

    int maxLength() const { return maxLength_; }
    // Replaces the text (cut to the limit) without a textEdited signal.
    void setTextQuietly(const QString& text);
    QString text() const { return toPlainText(); }

signals:
    // The member changed the text (typing, pasting, cutting).
    void textEdited(const QString& text);

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void onChanged();
    void enforceLimit();
    void fitHeight();

    int minLines_;
    int maxLines_;
    int maxLength_;
    bool composing_ = false;
    bool quiet_ = false;
};

}  // namespace oravel
