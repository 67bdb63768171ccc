#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace oravel {

class CircularProgress;

// Deletes the signed-in member's account after a confirmation: the server
// marks it deleted (a sign-in within the retention period restores it), a
// mail confirms it, and the member is signed out with every preference
// cleared. Once the server has marked the account, the member is signed out
// even when the mail cannot be sent, and told so.
class DeleteAccountButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 50;

    explicit DeleteAccountButton(QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }
    bool isDeleting() const { return deleting_ > 0; }

    QCoro::Task<> deleteAccount();

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<bool> confirm();
    void setDeleting(bool deleting);
    void restyle();

    QPushButton* button_;
    CircularProgress* busy_;
    int deleting_ = 0;
};

}  // namespace oravel
