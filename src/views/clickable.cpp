#include "views/clickable.h"

namespace oravel {

Clickable::Clickable(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setProperty("textRole", QStringLiteral("bodyLarge"));
    setWordWrap(true);
}

}  // namespace oravel
