#include "views/card.h"

#include <QVBoxLayout>

namespace oravel {

Card::Card(QWidget* parent)
    : QFrame(parent)
    , column_(new QVBoxLayout(this))
{
    setProperty("surfaceRole", QStringLiteral("card"));
    setAttribute(Qt::WA_StyledBackground);
    column_->setContentsMargins(16, 14, 16, 14);
    column_->setSpacing(8);
}

void Card::addWidget(QWidget* widget)
{
    column_->addWidget(widget);
}

}  // namespace oravel
