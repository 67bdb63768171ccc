/*
 * Watches a label for mouse releases and passes a left click inside it on to the buddy button,
 * provided that button is enabled.
 */
#include "views/buddy_click.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

namespace oravel {

void BuddyClick::attach(QLabel* label)
{
    // The label is the filter's parent, so the filter is deleted with it.
    label->installEventFilter(new BuddyClick(label));
    label->setCursor(Qt::PointingHandCursor);
}

bool BuddyClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* label = static_cast<QLabel*>(watched);
    auto* box = qobject_cast<QAbstractButton*>(label->buddy());
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!box || !box->isEnabled() || mouse->button() != Qt::LeftButton || !label->rect().contains(mouse->position().toPoint()))
        return false;
    // Selecting words of the text is no click on the box.
    if (!label->hasSelectedText()) {
        box->setFocus(Qt::MouseFocusReason);
        box->click();
    }
    // The release is not consumed, so the label still does its own handling, such as ending a text
    // selection.
    return false;
}

}  // namespace oravel
