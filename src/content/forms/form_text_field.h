#pragma once

#include "content/forms/length_rule.h"
#include "platform/l10n/text_key.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravel {

class KeyedLabel;

// A labelled text field of the writing forms: the label, the field (one
// line, or several that grow with the text), an explanatory line in small
// type under it, and the rule's message once the member has typed in it.
class FormTextField : public QWidget {
    Q_OBJECT
public:
    enum class Lines { One, Several };

    struct Setup {
        TextKey label;
        TextKey helper;
        LengthRule rule;
        Lines lines = Lines::One;
        QString iconName;        // none when empty
        QString hint;            // shown while empty
        int helperMaxLines = 2;
    };

    explicit FormTextField(const Setup& setup, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text without counting as the member's typing.
    void setText(const QString& text);
    // The control that takes the typing.
    QWidget* editor() const;
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* textEdit() const { return block_; }

    // Checks the rule and shows its message (or clears it); true when accepted.
    bool validate();
    std::optional<TextKey> message() const { return message_; }
    QString messageText() const;
    bool interacted() const { return interacted_; }

signals:
    // The member changed the text.
    void edited(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void onEdited();
    void fitHeight();
    void restyleMessage();

    Setup setup_;
    KeyedLabel* label_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* block_ = nullptr;
    KeyedLabel* helper_;
    KeyedLabel* messageLabel_;
    std::optional<TextKey> message_;
    bool interacted_ = false;
    bool settingText_ = false;
};

}  // namespace oravel
