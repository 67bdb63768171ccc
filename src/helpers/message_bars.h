#pragma once

#include "helpers/message_bar.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;

namespace oravel {



// The message bars of one window: at most one at a time, at the bottom; a new
// bar replaces the shown one. Plain bars vanish after their display time;
// persistent bars carry one action and stay until it is used. Screens reach
// the manager of their window with of().
class MessageBars : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultDisplayMs = 4000;

    explicit MessageBars(QWidget* host);

    // The manager of the window that holds `context` (created on its top-level
    // widget when none of its ancestors has one).
    static MessageBars& of(QWidget* context);

    MessageBar* showPlain(const QString& text, int displayMs = defaultDisplayMs);
    MessageBar* showPersistent(const QString& text, const QString& actionLabel, std::function<void()> action);
    void hideCurrent();
    MessageBar* current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBar* show(MessageBar* bar);
    void place();

    QWidget* host_;
    QPointer<MessageBar> current_;
    QTimer* timer_;
};

}  // namespace oravel
