#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace oravel {

// One message bar: a short text at the bottom of the window, optionally with
// one action button. Shown and replaced by MessageBars. Its kind decides its
// colours: information, a success or a failure read apart at a glance.
class MessageBar : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Information, Success, Failure };

    MessageBar(const QString& text, Kind kind = Kind::Information, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

    void setAction(const QString& label, std::function<void()> action);
    QString text() const;
    bool hasAction() const { return action_ != nullptr; }
    QPushButton* actionButton() const { return actionButton_; }

signals:
    void actionUsed();

private:
    void restyle();

    Kind kind_;
    QLabel* label_;
    QPushButton* actionButton_ = nullptr;
    std::function<void()> action_;
};

}  // namespace oravel
