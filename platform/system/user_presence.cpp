/*
 * Watches the application's events to tell when the user is active and whether a window is shown.
 * Input updates the last input time at once, while visibility events queue a recheck. Input emits
 * changed() when it ends an away period, and a recheck does so when the answer differs. Going away
 * raises no signal, so isAway() has to be asked.
 */
#include "platform/system/user_presence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace oravel {

namespace {

// Milliseconds since the first call, so values make sense only as differences.
qint64 steadyNow()
{
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

bool changesVisibility(QEvent::Type type)
{
    return type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange || type == QEvent::Expose;
}

}  // namespace

// clock_ must be declared before lastInput_, which calls it during initialisation. Construction
// counts as input, so nobody starts out away unless the limit is zero or less.
UserPresence::UserPresence(qint64 awayAfterMs, Clock clock, QObject* parent)
    : QObject(parent)
    , awayAfterMs_(awayAfterMs)
    , clock_(clock ? std::move(clock) : Clock(steadyNow))
    , lastInput_(clock_())
    , visible_(anyWindowShown())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

UserPresence::~UserPresence()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool UserPresence::isAway() const
{
    // With a limit of 60000 and the last input at 1000, the member is away from 61000 on.
    return clock_() - lastInput_ >= awayAfterMs_;
}

bool UserPresence::anyWindowShown()
{
    // Without a windowing application (tools, tests on Qt Core) nothing can
    // be hidden from the member.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const auto windows = QGuiApplication::topLevelWindows();
    // A minimised window can still report itself as visible, hence the second test.
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) {
        return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized);
    });
}

bool UserPresence::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: keep this cheap.
    const QEvent::Type type = event->type();
    if (isInput(type))
        noteInput();
    else if (changesVisibility(type) && watched->isWindowType())
        // Judged once the window has taken its new state.
        QMetaObject::invokeMethod(this, &UserPresence::recheckVisibility, Qt::QueuedConnection);
    // False lets the event travel on to its receiver.
    return false;
}

void UserPresence::noteInput()
{
    // Must be read before lastInput_ moves, or the away period would already be gone.
    const bool wasAway = isAway();
    lastInput_ = clock_();
    if (wasAway)
        emit changed();
}

void UserPresence::recheckVisibility()
{
    const bool visible = anyWindowShown();
    if (visible == visible_)
        return;
    visible_ = visible;
    emit changed();
}

}  // namespace oravel
