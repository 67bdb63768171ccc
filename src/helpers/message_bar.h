#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace oravel {

// One message bar: a short text at the bottom of the window, optionally with
// one action button. Shown and replaced by MessageBars.
class MessageBar : public QFrame {
    Q_OBJECT
public:
    MessageBar(const QString& text, QWidget* parent = nullptr);

    void setAction(const QString& label, std::function<void()> action);
    // Green, for a bar that confirms something done.
    void setSuccess();
    QString text() const;
    bool hasAction() const { return action_ != nullptr; }
    QPushButton* actionButton() const { return actionButton_; }

signals:
    void actionUsed();

private:
    QLabel* label_;
    QPushButton* actionButton_ = nullptr;
    std::function<void()> action_;
};

}  // namespace oravel
