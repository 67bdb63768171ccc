#pragma once

#include <QString>

namespace oravel {

struct ThemeTokens;

// Generates the app's single style sheet: geometry, fonts, border widths and
// radii, the same in both themes, so it is set once and never re-applied on a
// theme change. Widgets pick their look through dynamic properties: textRole
// (a type-scale role), buttonRole (outlined, raised, text, fab, icon,
// messageBarAction) and surfaceRole (page, canvas, card, surface, topBar,
// dialog, sheet, drawer, menu, menuItem, messageBar, divider, panelHandle).
//
// Colours never appear as values. Where a rule needs one (fills with rounded
// corners, states, borders) it names a role of the application palette,
// "palette(midlight)", which the style reads again once Theme has dropped
// its cached rules after a theme change (see Theme::palette for what each
// role holds). Text colours, and the fills of the square surface and top
// bar, come from each widget's own palette (see RolePalette).
class StyleSheet {
public:
    static QString build();

    // The property drop-downs carry so the sheet can pick their arrow, drawn in
    // the theme's body text colour: "light" or "dark".
    static inline const char* toneProperty = "themeTone";

    // The home tab bar's own small sheet: its indicator's width and colours
    // differ between the themes, and it holds only a handful of widgets.
    static QString tabBar(const ThemeTokens& tokens);
};

}  // namespace oravel
