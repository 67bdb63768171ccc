#pragma once

#include "platform/l10n/text_key.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace oravel {

class AuthActionButton;
class AltAuthAction;
class EmailField;
class ForgotPasswordLink;
class NamedLogger;
class OverlayLayer;
class PasswordField;

// What the sign-in and sign-up forms share: a scrolling column with the
// header, the switch to the other form, the e-mail and password fields, the
// action button, the forgot-password link and, for sign-up, the terms
// notice. The form validates only when its action runs.
class CredentialForm : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        TextKey title;
        TextKey prompt;
        TextKey otherForm;
        bool withTerms = false;
        bool withForgotPassword = false;  // only where a password is asked for, not chosen
    };

    CredentialForm(const Texts& texts, std::function<void()> toggle, QWidget* parent = nullptr);

    EmailField* emailField() const { return email_; }
    PasswordField* passwordField() const { return password_; }
    AuthActionButton* actionButton() const { return button_; }
    AltAuthAction* altAction() const { return alt_; }
    ForgotPasswordLink* forgotPasswordLink() const { return forgot_; }
    // Whether the form's work is running (its progress dialog is up).
    bool isBusy() const { return busy_; }

    // Runs the form's action (as the button does).
    virtual void submit() = 0;

protected:
    // Validates both fields, showing each one's message; true when both pass.
    bool validate();
    // Opens the progress dialog over the window and marks the form busy.
    void beginWork(bool closableByTapOutside);
    // Closes the progress dialog if it is still open.
    void endWork();
    // Logs the failure, shows its translated message and closes the progress
    // dialog; the fields keep what was typed.
    void reportFailure(NamedLogger& log, const std::exception& failure);

private:
    EmailField* email_;
    PasswordField* password_;
    AuthActionButton* button_;
    AltAuthAction* alt_;
    ForgotPasswordLink* forgot_;
    QPointer<OverlayLayer> progress_;
    bool busy_ = false;
};

}  // namespace oravel
