#pragma once

#include "helpers/message_bar.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;

namespace oravel {

// The message bars of one window: at most one at a time, at the bottom, or at
// the top where the bottom one would cover the control that raised it (by
// default the focused one); a new bar replaces the shown one. Plain bars vanish after their display time;
// persistent bars carry one action and stay until it is used. A bar belongs
// to the page shown when it was raised: a page opened over that page takes
// the bar away, while a bar whose page closed passes to the page returned to (the
// outcome of a form is read where the member lands). Screens reach the
// manager of their window with of().
class MessageBars : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultDisplayMs = 4000;

    explicit MessageBars(QWidget* host);

    // The manager of the window that holds `context` (created on its top-level
    // widget when none of its ancestors has one).
    static MessageBars& of(QWidget* context);

    // Everything one bar says and does.
    struct Message {
        QString text;
        MessageBar::Kind kind = MessageBar::Kind::Information;
        int displayMs = defaultDisplayMs;  // 0: it stays until its action is used
        QString actionLabel;               // none: no action
        std::function<void()> action;
        QPointer<QWidget> raisedBy;        // the bar keeps clear of it; none: the focused control
    };

    MessageBar* show(const Message& message);
    MessageBar* showPlain(const QString& text, int displayMs = defaultDisplayMs);
    MessageBar* showSuccess(const QString& text, int displayMs = defaultDisplayMs);
    MessageBar* showFailure(const QString& text, int displayMs = defaultDisplayMs);
    MessageBar* showPersistent(const QString& text, const QString& actionLabel, std::function<void()> action,
                               MessageBar::Kind kind = MessageBar::Kind::Information);
    void hideCurrent();
    MessageBar* current() const { return current_; }

    // The window's pages changed (bottom first, the shown one last).
    void followPages(const QList<QWidget*>& pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBar* present(MessageBar* bar);
    void place();

    QWidget* host_;
    QPointer<MessageBar> current_;
    QPointer<QWidget> avoided_;  // the control the current bar keeps clear of
    QPointer<QWidget> owner_;  // the page the current bar belongs to
    QList<QPointer<QWidget>> pages_;
    QTimer* timer_;
};

}  // namespace oravel
