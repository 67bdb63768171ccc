/*
 * Builds a button whose icon is drawn in the theme's button text colour. The icon is a finished
 * picture, so recolor() draws it again at each theme change.
 */
#include "views/extended_fab.h"

#include "theme/theme.h"
#include "views/icons.h"
#include "theme/style_roles.h"

namespace oravel {

ExtendedFab::ExtendedFab(const QString& icon, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , icon_(icon)
{
    setButtonRole(this, ButtonRole::Fab);
    setCursor(Qt::PointingHandCursor);
    // Same size as the icon drawn in recolor(), so it is not scaled.
    setIconSize(QSize(22, 22));
    setMinimumHeight(52);
    connect(&Theme::instance(), &Theme::changed, this, &ExtendedFab::recolor);
    recolor();
}

void ExtendedFab::recolor()
{
    setIcon(Icons::icon(icon_, Theme::tokens().fab.text, 22));
}

}  // namespace oravel
