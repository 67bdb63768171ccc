#pragma once

#include "auth/credential_form.h"

#include <qcoro/qcorotask.h>

namespace oravel {

// The sign-up form: creates the account and its first profile, then goes on
// to e-mail verification. A visitor already signed in goes there at once.
class Signup : public CredentialForm {
    Q_OBJECT
public:
    explicit Signup(std::function<void()> toggle, QWidget* parent = nullptr);
    ~Signup() override;

    void submit() override;

private:
    QCoro::Task<> signUp();
};

}  // namespace oravel
