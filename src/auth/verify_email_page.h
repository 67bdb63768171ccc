#pragma once

#include "views/page_scaffold.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class QPushButton;
class QTimer;

namespace oravel {

class AuthActionButton;

// Where a member whose e-mail address is not verified yet waits: the
// verification mail goes out when the page opens and may be sent again
// after a pause; the account is checked on a timer, and once the address is
// verified the member moves on to choose a username or to their profile.
// Cancel signs the member out, keeping the device's choices and drafts.
class VerifyEmailPage : public PageScaffold {
    Q_OBJECT
public:
    struct Timing {
        int checkIntervalMs = 3000;
        int resendPauseMs = 30000;
    };

    explicit VerifyEmailPage(QWidget* parent = nullptr);
    VerifyEmailPage(Timing timing, QWidget* parent = nullptr);
    ~VerifyEmailPage() override;

    bool isVerified() const { return verified_; }
    bool canResendEmail() const { return canResendEmail_; }
    bool isChecking() const;
    // A check's reload of the account is on its way.
    bool isReloading() const { return checkRunning_; }
    AuthActionButton* resendButton() const;
    QPushButton* cancelButton() const;
    // Opens the local mailbox; none unless the backend runs in the app.
    QPushButton* mailboxButton() const { return mailbox_; }

    QCoro::Task<> sendVerificationEmail();
    void cancel();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildWaitingView();
    void showHomeView();
    void setCanResend(bool can);
    void startChecking();
    void scheduleCheck();
    QCoro::Task<> check();
    QCoro::Task<> moveOn();

    Timing timing_;
    bool verified_ = false;
    bool canResendEmail_ = false;
    bool checkRunning_ = false;
    bool movedOn_ = false;
    QString uid_;
    QTimer* checkTimer_;
    QTimer* resendTimer_;
    QPointer<AuthActionButton> resend_;
    QPointer<QPushButton> cancel_;
    QPushButton* mailbox_ = nullptr;
};

}  // namespace oravel
