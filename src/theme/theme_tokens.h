#pragma once

#include "theme/button_shape.h"
#include "theme/style_roles.h"
#include "theme/text_style.h"

#include <QColor>

#include <array>

namespace oravel {

// Spacing steps in logical pixels, the same in both themes: margins, gaps and
// paddings are taken from these.
struct Spacing {
    static constexpr int hairline = 1;
    static constexpr int xxs = 2;
    static constexpr int xs = 4;
    static constexpr int sm = 8;
    static constexpr int md = 12;
    static constexpr int lg = 16;
    static constexpr int xl = 24;
    static constexpr int xxl = 32;
};

// Type sizes in logical pixels for text that has no role of the type scale
// (controls, tab labels, the logo word).
struct TypeSize {
    static constexpr int caption = 12;
    static constexpr int tab = 13;
    static constexpr int control = 14;
    static constexpr int body = 16;
    static constexpr int logo = 20;
};

// Contrast thresholds every text meets on the surface it sits on; text from
// this size on counts as large.
struct Contrast {
    static constexpr double text = 4.5;
    static constexpr double largeText = 3.0;
    static constexpr int largeTextPx = 18;
};

// The colours of one kind of message bar.
struct MessageBarColours {
    QColor background;
    QColor text;
};

// The design tokens of one theme: every colour, text role and button shape a
// widget may use. Widgets read tokens, never literal colours.
struct ThemeTokens {
    bool dark = false;                 // whether this is the dark theme (drives the QPalette's base)

    QColor primary;                    // primary fills and marks: logo picture, progress, indicator, icons
    QColor primaryText;                // text in the primary colour (logo word, selected tab, menu links);
                                       // the primary hue, dark or light enough to read on every surface
    QColor onPrimary;                  // labels and icons drawn on the primary colour
    QColor focusRing;                  // the keyboard focus outline around controls
    QColor secondary;                  // secondary accents: chip outlines, switch tracks
    QColor highlight;                  // selection, hovered rows, tab bar top border, progress tracks
    QColor background;                 // screen (page) background
    QColor canvas;                     // drawer, menus, bottom sheets, dialogs
    QColor card;                       // cards and text fields
    QColor surface;                    // tab bar and sliding-panel background
    QColor onSurface;                  // default text and icon colour where no role says otherwise
    QColor outline;                    // edges of fields and drop-downs, and disabled check boxes, radio
                                       // buttons and labels: 3:1 or more on every surface
    QColor placeholderText;            // the hint in an empty field: fainter than typed text, 4.5:1 on the field
    QColor error;                      // error texts and destructive actions
    QColor link;                       // tappable link spans in post and comment bodies
    QColor scrim;                      // shade behind modal overlays
    QColor topBarBackground;           // top bar fill
    QColor topBarForeground;           // top bar title, icons and menu button
    QColor popupMenuBackground;        // popup menus and drop-down lists
    QColor listText;                   // text and icons of list entries (drawer entries, menu items)
    QColor tabIndicator;               // underline of the selected tab
    int tabIndicatorWidth = 2;         // thickness of that underline in pixels
    QColor tabSelected;                // label and icon of the selected tab
    QColor tabUnselected;              // labels and icons of the other tabs
    QColor messageBarBackground;       // message bar fill
    QColor messageBarText;             // message bar text
    QColor messageBarAction;           // the persistent message bar's action button
    MessageBarColours successBar;      // a message bar saying something went well
    MessageBarColours failureBar;      // a message bar saying something failed
    QColor danger;                     // fill of actions that destroy (Delete account), alike in both themes
    QColor dangerEdge;                 // their outline, which keeps them apart from the page
    QColor onDanger;                   // their label and icon

    ButtonShape outlinedButton;        // ButtonRole::Outlined: main form actions
    ButtonShape raisedButton;          // ButtonRole::Raised: secondary page actions ("Go to Home")
    ButtonShape textButton;            // ButtonRole::Text: dialog and message actions
    ButtonShape fab;                   // ButtonRole::Fab: extended floating action button
    ButtonShape chip;                  // the Chip control
    int cardRadius = 12;               // corner radius of cards, dialogs and sheets

    int focusRingWidth = 2;            // thickness of the focus outline in pixels

    // One style per text role (see TextRole).
    std::array<TextStyle, textRoleCount> textRoles{};

    const TextStyle& role(TextRole r) const { return textRoles[size_t(r)]; }
    TextStyle& role(TextRole r) { return textRoles[size_t(r)]; }
};

// The light and the dark theme.
const ThemeTokens& lightThemeData();
const ThemeTokens& darkThemeData();

}  // namespace oravel

namespace oravel {

// Names one colour of the tokens, so a widget can re-read it after a theme change
// (e.g. &ThemeTokens::primary).
using ColorToken = QColor ThemeTokens::*;

}  // namespace oravel
