/*
 * Turns a left click, Space, Return or Enter on a plain widget into one activated() signal, and
 * leaves other input to QWidget.
 */
#include "views/panel_header.h"

#include "views/accessible_role.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace oravel {

PanelHeader::PanelHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("expandableHeader"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    AccessibleRole::set(this, QAccessible::Button);
}

void PanelHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release, and only inside the row, lets the user cancel a press by dragging off
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PanelHeader::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace oravel
