#pragma once

#include "auth/credential_field.h"

class QToolButton;

namespace oravel {

// The password field: key icon, obscured text with a control that shows or
// hides it, no predictions or typographic substitutions, and the password
// rules. Enter in it finishes the credential entry.
class PasswordField : public CredentialField {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    bool isTextVisible() const;
    void setTextVisible(bool visible);
    QToolButton* visibilityToggle() const { return toggle_; }

signals:
    // Enter was pressed in the field.
    void finished();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retextToggle();

    QToolButton* toggle_;
};

}  // namespace oravel
