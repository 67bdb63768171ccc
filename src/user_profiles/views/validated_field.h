#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravel {

class IconView;
class KeyedLabel;

// A labelled line edit of the profile screens with its validation message
// below it. The check runs when asked (validate), and on every edit the
// member makes when validateOnEdit is set. Texts are kept as typed.
class ValidatedField : public QWidget {
    Q_OBJECT
public:
    using Check = std::function<std::optional<TextKey>(const QString&)>;

    ValidatedField(TextKey label, Check check, const QString& iconName = QString(), QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QString text() const;
    void setText(const QString& text);
    void setLabel(TextKey label);
    KeyedLabel* labelWidget() const { return label_; }
    void setReadOnly(bool readOnly);
    void setValidateOnEdit(bool on) { validateOnEdit_ = on; }

    // Runs the check and shows its message (or clears it); true when valid.
    bool validate();
    std::optional<TextKey> message() const { return message_; }
    QString messageText() const;
    void clearMessage();

signals:
    // The member changed the text (not setText).
    void edited(const QString& text);
    // Enter in the field.
    void submitted();

private:
    KeyedLabel* label_;
    QLineEdit* edit_;
    KeyedLabel* messageLabel_;
    Check check_;
    std::optional<TextKey> message_;
    bool validateOnEdit_ = false;
    bool settingText_ = false;
};

}  // namespace oravel
