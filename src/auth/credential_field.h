#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLineEdit;

namespace oravel {

class IconView;
class KeyedLabel;

// A labelled text field of the sign-in forms: an optional leading icon, the
// line edit, room for a trailing control, and the validation message under
// it. Whitespace next to a word is removed as the member types or pastes.
// The field validates when asked (the form's submit); while typing it only
// takes back a message the text no longer deserves, never raises one.
class CredentialField : public QWidget {
    Q_OBJECT
public:
    using Check = std::function<std::optional<TextKey>(const QString&)>;

    CredentialField(TextKey label, const QString& iconName, Check check, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QString text() const;
    void setText(const QString& text);

    // Runs the check and shows its message (or clears it); true when valid.
    bool validate();
    // The message shown now, if any.
    std::optional<TextKey> message() const { return message_; }
    QString messageText() const;

protected:
    void changeEvent(QEvent* event) override;
    QHBoxLayout* row() const { return row_; }

private:
    void filterWhitespace();
    void clearMessageOnceValid();
    void restyleMessage();

    KeyedLabel* label_;
    QHBoxLayout* row_;
    IconView* icon_ = nullptr;
    QLineEdit* edit_;
    KeyedLabel* messageLabel_;
    Check check_;
    std::optional<TextKey> message_;
};

}  // namespace oravel
