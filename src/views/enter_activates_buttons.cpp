/*
 * Turns a plain Enter press on the focused button into a click, through one event filter on the
 * application object. Each key press passes a chain of checks, and whatever fails one goes on to
 * its normal receiver.
 */
#include "views/enter_activates_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace oravel {

void EnterActivatesButtons::install()
{
    // Goes with the application; a later one gets a filter of its own.
    static QPointer<EnterActivatesButtons> filter;
    // Without an application object nothing is installed, and a later call can still succeed.
    if (filter || !qApp)
        return;
    filter = new EnterActivatesButtons(qApp);
    qApp->installEventFilter(filter);
}

bool EnterActivatesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter and the like pass
    // through. Ignoring auto-repeat keeps a held key from clicking again and again.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // An unhandled key press travels up to the parent widgets and meets this filter again there,
    // so a button that merely contains the focused widget must not react.
    if (!button || button != QApplication::focusWidget() || !button->isEnabled())
        return false;
    // A dialog's default buttons answer Enter themselves.
    if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault()))
        return false;
    button->click();
    // Consumes the key, so neither the button nor its parents handle the same press again.
    return true;
}

}  // namespace oravel
