/*
 * Leaves the line's painting to the styled background, so there is no paintEvent here.
 */
#include "views/divider.h"

#include "theme/style_roles.h"

namespace oravel {

Divider::Divider(QWidget* parent)
    : QWidget(parent)
{
    setSurfaceRole(this, SurfaceRole::Divider);
    // Without this attribute a plain QWidget subclass does not paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(1);
}

}  // namespace oravel
