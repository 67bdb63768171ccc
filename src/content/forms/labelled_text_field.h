#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace oravel {

class GrowingTextEdit;
class KeyedLabel;

// A short text field of the post forms: its label, the growing editor, an
// optional information button whose tooltip explains what to write, and the
// validator's message under it once validation has run.
class LabelledTextField : public QWidget {
    Q_OBJECT
public:
    // The translated message for a text that fails, none when it passes.
    using Validator = std::function<std::optional<QString>(const QString&)>;

    struct Setup {
        QString name;  // object name of the editor
        TextKey label;
        std::optional<TextKey> info;  // tooltip of the information button
        int minLines = 1;
        int maxLines = 2;
        int maxLength = 80;
        Validator validator;
    };

    explicit LabelledTextField(Setup setup, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text from code: not a change by the member, nothing is saved.
    void setText(const QString& text);
    GrowingTextEdit* editor() const { return editor_; }
    QToolButton* infoButton() const { return info_; }

    // Runs the validator and shows its message (or clears it).
    bool validate();
    QString message() const { return message_; }
    void clearMessage();

signals:
    // The member changed the text.
    void edited(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void recolor();

    Setup setup_;
    KeyedLabel* label_;
    GrowingTextEdit* editor_;
    QToolButton* info_ = nullptr;
    QLabel* messageView_;
    QString message_;
};

}  // namespace oravel
