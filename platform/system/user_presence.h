#pragma once

#include <QObject>

#include <functional>

namespace oravel {

// Whether the member can see the app and is using it: a window of the app is
// shown (not hidden, not minimised), and how long ago the last key, mouse,
// wheel or touch input came. It reports a change when a window is shown or
// hidden, and when input comes after the member was away.
class UserPresence : public QObject {
    Q_OBJECT
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    // `awayAfterMs` without input counts as away. The clock is the steady
    // system clock unless one is given (tests move time on by hand).
    explicit UserPresence(qint64 awayAfterMs, Clock clock = {}, QObject* parent = nullptr);
    ~UserPresence() override;

    bool isWindowVisible() const { return visible_; }
    bool isAway() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool anyWindowShown();
    void noteInput();
    void recheckVisibility();

    qint64 awayAfterMs_;
    Clock clock_;
    qint64 lastInput_;
    bool visible_;
};

}  // namespace oravel
