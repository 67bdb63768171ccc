#pragma once

#include "auth/credential_form.h"

#include <QDateTime>

#include <functional>

#include <qcoro/qcorotask.h>

namespace oravel {

// The sign-in form. Signing in reads the member's profile, restores an
// account deleted within the retention period (and mails the member about
// it) or refuses one deleted longer ago, then routes by the account's state.
// A visitor already signed in is sent home instead.
class Signin : public CredentialForm {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit Signin(std::function<void()> toggle, QWidget* parent = nullptr);

    void submit() override;
    // The time deletions are judged against; the system clock by default.
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    QCoro::Task<> signIn();
    // Restores the kept profile's account when it was deleted recently
    // enough; signs the member out and throws otherwise.
    QCoro::Task<> handleDeletedAccounts();

    Clock clock_;
};

}  // namespace oravel
