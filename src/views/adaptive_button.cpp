/*
 * Turns an icon with a label into a button by leading mouse release and keys to activate, the slot
 * that also serves callers directly. It emits tapped first and then runs the stored callback, if
 * there is one.
 */
#include "views/adaptive_button.h"

#include "views/accessible_role.h"
#include "views/adaptive_icon.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace oravel {

AdaptiveButton::AdaptiveButton(const QString& generalIcon, const QString& appleIcon, const QString& label,
                               std::function<void()> onTap, QWidget* parent)
    : IconWithText(new AdaptiveIcon(generalIcon, appleIcon, &ThemeTokens::primary), label, parent)
    , onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    AccessibleRole::set(this, QAccessible::Button);
    setAccessibleName(label);
}

void AdaptiveButton::activate()
{
    emit tapped();
    if (onTap_)
        onTap_();
}

void AdaptiveButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the button cancels the tap, so a press can be taken back by dragging
    // away.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    activate();
}

void AdaptiveButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    // Other keys go to the base class, which keeps its usual handling of them.
    IconWithText::keyPressEvent(event);
}

}  // namespace oravel
