#pragma once

#include "views/page_scaffold.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace oravel {

class AuthActionButton;
class EmailField;
class OverlayLayer;

// Asks the account service to mail a password-reset link to the address the
// visitor enters; the reset itself happens through that link.
class ForgotPasswordPage : public PageScaffold {
    Q_OBJECT
public:
    // Starts with the address the visitor already typed, if any.
    explicit ForgotPasswordPage(const QString& email = {}, QWidget* parent = nullptr);

    EmailField* emailField() const { return email_; }
    AuthActionButton* resetButton() const { return button_; }

    QCoro::Task<> resetPassword();

private:
    void closeProgress();

    EmailField* email_;
    AuthActionButton* button_;
    QPointer<OverlayLayer> progress_;
    bool busy_ = false;
};

}  // namespace oravel
