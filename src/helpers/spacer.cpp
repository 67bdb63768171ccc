/*
 * Makes an empty widget of fixed height that lets mouse events through to what lies beneath it.
 */
#include "helpers/spacer.h"

#include <QWidget>

namespace oravel {

QWidget* spacer(int height, QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setObjectName(QStringLiteral("spacer"));
    gap->setFixedHeight(height);
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return gap;
}

}  // namespace oravel
