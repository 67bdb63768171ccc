#pragma once

#include <QString>

namespace oravel {

struct ThemeTokens;

// Generates the app's single style sheet from a theme's tokens. Widgets pick
// their look through dynamic properties: textRole (a type-scale role),
// buttonRole (outlined, raised, text, fab, icon, messageBarAction) and
// surfaceRole (page, canvas, card, surface, topBar, dialog, sheet, drawer,
// menu, menuItem, messageBar, chip).
class StyleSheet {
public:
    static QString build(const ThemeTokens& tokens);
};

}  // namespace oravel
