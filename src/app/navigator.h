#pragma once

#include "app/location.h"

#include <QList>
#include <QVariant>

#include <qcoro/qcorotask.h>

class QKeyEvent;
class QKeySequence;

namespace oravel {

// How screens move: the app's router, reached through the root navigator
// key, driven with locations from Routes. A screen shown with no router
// (on its own, outside the app) moves nowhere.
class Navigator {
public:
    static void go(const Location& location);
    // Stacks the page; nobody waits for the value it is closed with.
    static void push(const Location& location);
    // Stacks the page and completes with the value it is closed with.
    static QCoro::Task<QVariant> pushForResult(const Location& location);
    // Closes the top overlay, or else the top page; false when nothing was.
    static bool pop(const QVariant& value = {});
    // Closes the top page, or goes home when it is the only one.
    static void backOrHome();
    // Whether a page lies under the current one.
    static bool canPop();
    // Escape, Alt+Left and the platform's Back key: the reader going back.
    static bool isBackKey(const QKeyEvent* event);
    // Alt+Left and the platform's own Back sequences.
    static QList<QKeySequence> backShortcuts();
};

}  // namespace oravel
