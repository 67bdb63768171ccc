#pragma once

#include "platform/l10n/text_key.h"
#include "theme/style_roles.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace oravel {

class KeyedLabel;

// The body of a writing form: a multi-line field at least one line high that
// grows with its text up to a number of lines and then scrolls, an optional
// label above it, a hint while it is empty, and the validator's message under
// it once the form asked for validation. Input beyond the maximum length
// (counted in UTF-16 code units, as the text is stored) is cut off, but only
// once an input method's composition has ended, so composing Japanese or
// Chinese text is never disturbed; the cut takes the end of what was just
// typed or pasted, so text after the cursor stays.
class BodyFormField : public QWidget {
    Q_OBJECT
public:
    // The message for a text that may not be sent, none when it may.
    using Validator = std::function<std::optional<TextKey>(const QString&)>;

    struct Setup {
        std::optional<TextKey> label;        // none: no label line
        std::function<QString()> hint;       // read again when the language changes
        Validator validator;                 // none: every text passes
        int maxLines = 4;
        int maxLength = 2000;
        int padding = 8;                     // between the field's edge and its text
        TextRole textRole = TextRole::BodyLarge;
        QString accessibleName;              // when there is no label; else the label's text
    };

    explicit BodyFormField(Setup setup, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text (cut to the maximum length) without counting as typing.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    QPlainTextEdit* editor() const { return editor_; }
    int maxLength() const { return setup_.maxLength; }
    // The number of lines the field is high now.
    int shownLines() const { return shownLines_; }
    // Whether an input method is composing text in the field.
    bool isComposing() const { return composing_; }

    // Runs the validator and shows its message (or clears it); true when the text passes.
    bool validate();
    std::optional<TextKey> message() const { return message_; }
    QString messageText() const;
    QLabel* messageLabel() const { return messageLabel_; }

signals:
    // The member changed the text (typing, pasting, a finished composition).
    void edited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onContentsChanged();
    // Applies the limit to what a composition left once it has ended.
    void settleComposition();
    // Cuts the text to the maximum length, from the end of the span [from, to)
    // that was just inserted, then from the end of the text.
    void enforceLimit(qsizetype insertedFrom, qsizetype insertedTo);
    void fitHeight();
    void retext();
    void restyle();

    Setup setup_;
    KeyedLabel* label_ = nullptr;
    QPlainTextEdit* editor_;
    QLabel* messageLabel_;
    QString text_;  // the text as last reported
    std::optional<TextKey> message_;
    int shownLines_ = 0;
    bool composing_ = false;
    bool quiet_ = false;  // changes made by the field itself
};

}  // namespace oravel
