/*
 * A frame that stacks added widgets from top to bottom within fixed margins and takes its look
 * from the Card surface role.
 */
#include "views/card.h"
#include "theme/style_roles.h"

#include <QVBoxLayout>

namespace oravel {

Card::Card(QWidget* parent)
    : QFrame(parent)
    , column_(new QVBoxLayout(this))
{
    setSurfaceRole(this, SurfaceRole::Card);
    setAttribute(Qt::WA_StyledBackground);
    column_->setContentsMargins(16, 14, 16, 14);
    column_->setSpacing(8);
}

void Card::addWidget(QWidget* widget)
{
    column_->addWidget(widget);
}

}  // namespace oravel
