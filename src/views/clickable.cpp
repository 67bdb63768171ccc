/*
 * Gives a wrapping label its text role; the class adds no behaviour of its own.
 */
#include "views/clickable.h"
#include "theme/style_roles.h"

namespace oravel {

Clickable::Clickable(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextRole(this, TextRole::BodyLarge);
    setWordWrap(true);
}

}  // namespace oravel
