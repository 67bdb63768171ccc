#pragma once

#include "views/page_scaffold.h"

#include <QPointer>

namespace oravel {

class CredentialForm;

// Where a visitor signs in or creates an account: one of the two forms at a
// time, with a link in each that switches to the other.
class SignInOrUpPage : public PageScaffold {
    Q_OBJECT
public:
    explicit SignInOrUpPage(QWidget* parent = nullptr);

    bool showsSignIn() const { return showSignIn_; }
    CredentialForm* form() const;
    // Switches between the sign-in and the sign-up form.
    void toggle();

private:
    void showForm();

    bool showSignIn_ = true;
    QPointer<CredentialForm> form_;
};

}  // namespace oravel
