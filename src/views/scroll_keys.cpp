/*
 * Turns four keys into a vertical scroll bar action. handle() filters the key, target() picks the
 * area, and a false result leaves the key to the caller.
 */
#include "views/scroll_keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace oravel {

namespace {

bool canScroll(const QAbstractScrollArea* area)
{
    return area->isVisible() && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum();
}

}  // namespace

QAbstractScrollArea* ScrollKeys::target(QWidget* scope)
{
    // Climbs from the focused widget up to scope. isAncestorOf() turns down scope itself, and
    // areas outside it that the walk can meet when the focus is elsewhere.
    for (QWidget* w = QApplication::focusWidget(); w && w != scope->parentWidget(); w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && canScroll(area) && scope->isAncestorOf(area))
            return area;
    }
    QAbstractScrollArea* largest = nullptr;
    for (QAbstractScrollArea* area : scope->findChildren<QAbstractScrollArea*>()) {
        // Strictly greater, so of two equally tall areas the first found stays.
        if (canScroll(area) && (!largest || area->viewport()->height() > largest->viewport()->height()))
            largest = area;
    }
    return largest;
}

bool ScrollKeys::handle(const QKeyEvent* key, QWidget* scope)
{
    // Keypad keys carry a modifier of their own, dropped here so that they count as plain.
    // Ctrl+Home acts like Home, while Shift+Home is refused.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (!scope || (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier))
        return false;
    QAbstractSlider::SliderAction action;
    switch (key->key()) {
    case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
    case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
    case Qt::Key_Home: action = QAbstractSlider::SliderToMinimum; break;
    case Qt::Key_End: action = QAbstractSlider::SliderToMaximum; break;
    default: return false;
    }
    QAbstractScrollArea* area = target(scope);
    if (!area)
        return false;
    area->verticalScrollBar()->triggerAction(action);
    return true;
}

}  // namespace oravel
