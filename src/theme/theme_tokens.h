#pragma once

#include "theme/button_shape.h"
#include "theme/text_style.h"

#include <QColor>
#include <QHash>
#include <QString>

namespace oravel {

// The design tokens of one theme: every colour, text role and button shape a
// widget may use. Widgets read tokens, never literal colours.
struct ThemeTokens {
    bool dark = false;                 // whether this is the dark theme (drives the QPalette's base)

    QColor primary;                    // logo, links in menus, selected tab, progress, FAB, icon+text rows
    QColor onPrimary;                  // labels and icons drawn on the primary colour
    QColor secondary;                  // secondary accents: chip outlines, switch tracks
    QColor highlight;                  // selection, hovered rows, tab bar top border, progress tracks
    QColor background;                 // screen (page) background
    QColor canvas;                     // drawer, menus, bottom sheets, dialogs
    QColor card;                       // cards and text fields
    QColor surface;                    // tab bar and sliding-panel background
    QColor onSurface;                  // default text and icon colour where no role says otherwise
    QColor outline;                    // dividers, input and drop-down borders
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

    ButtonShape outlinedButton;        // buttonRole="outlined": main form actions
    ButtonShape raisedButton;          // buttonRole="raised": secondary page actions ("Go to Home")
    ButtonShape textButton;            // buttonRole="text": dialog and message actions
    ButtonShape fab;                   // buttonRole="fab": extended floating action button
    ButtonShape chip;                  // the Chip control
    int cardRadius = 12;               // corner radius of cards, dialogs and sheets

    // Text roles by name (bodyLarge, bodyMedium, ..., labelSmall); used as the
    // textRole dynamic property of labels and buttons.
    QHash<QString, TextStyle> textRoles;

    TextStyle role(const QString& name) const { return textRoles.value(name, textRoles.value(QStringLiteral("bodyMedium"))); }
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
