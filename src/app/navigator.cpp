/*
 * Forwards navigation requests to the router held by the root NavigatorKey, looked up afresh on
 * every call. With no router attached, moves do nothing, pop() and canPop() report false, and
 * pushForResult() completes at once with an empty value.
 */
#include "app/navigator.h"

#include "app/navigator_key.h"
#include "app/router.h"
#include "app/routes.h"

#include <QKeyEvent>

namespace oravel {

namespace {

Router* router()
{
    return NavigatorKey::root().router();
}

QCoro::Task<QVariant> nothing()
{
    co_return QVariant();
}

}  // namespace

void Navigator::go(const Location& location)
{
    if (Router* r = router())
        r->go(location);
}

void Navigator::push(const Location& location)
{
    if (Router* r = router())
        r->open(location);
}

QCoro::Task<QVariant> Navigator::pushForResult(const Location& location)
{
    if (Router* r = router())
        return r->push(location);
    return nothing();
}

bool Navigator::pop(const QVariant& value)
{
    Router* r = router();
    return r && r->pop(value);
}

void Navigator::backOrHome()
{
    if (!pop())
        go(Routes::home());
}

bool Navigator::isBackKey(const QKeyEvent* event)
{
    // The keypad flag is masked out so that Alt with the keypad's Left arrow counts as well.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_Left && modifiers == Qt::AltModifier) || event->key() == Qt::Key_Back
        || event->matches(QKeySequence::Back);
}

QList<QKeySequence> Navigator::backShortcuts()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Back);
    const QKeySequence altLeft(Qt::ALT | Qt::Key_Left);
    // Some platforms already bind Alt+Left to Back; adding it only when absent keeps it from
    // appearing twice.
    if (!keys.contains(altLeft))
        keys.prepend(altLeft);
    return keys;
}

bool Navigator::canPop()
{
    Router* r = router();
    return r && r->pageCount() > 1;
}

}  // namespace oravel
