#include "theme/style_sheet.h"

#include "theme/display_preferences.h"
#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "views/icons.h"

#include <QStringList>

namespace oravel {

namespace {

QString css(const QColor& c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Text roles whose font is the same in both themes carry it here; a role
// whose size or weight differs between the themes takes its font from
// RolePalette instead, so the sheet stays the same.
QString textRoleRules()
{
    const ThemeTokens& light = lightThemeData();
    const ThemeTokens& dark = darkThemeData();
    QStringList rules;
    for (int i = 0; i < textRoleCount; ++i) {
        const auto role = TextRole(i);
        // Subtitles and metadata values carry their own Montserrat font.
        if (role == TextRole::Subtitle || role == TextRole::MetadataValue)
            continue;
        const TextStyle& style = light.role(role);
        const TextStyle& other = dark.role(role);
        if (style.size != other.size || style.weight != other.weight)
            continue;
        rules << QStringLiteral("*[textRole=\"%1\"] { font-family: %4; font-size: %2px; font-weight: %3; }")
                     .arg(roleName(role))
                     .arg(DisplayPreferences::px(style.size))
                     .arg(style.weight)
                     .arg(Fonts::cssFamilies(Fonts::poppins, style.weight));
    }
    return rules.join(QLatin1Char('\n'));
}

QString surface(SurfaceRole role)
{
    return QStringLiteral("*[surfaceRole=\"%1\"]").arg(roleName(role));
}

// Font family and weight together, so medium and extra-bold text uses the
// typeface's own faces rather than synthesised ones.
QString weighted(int weight)
{
    return QStringLiteral("font-family: %1; font-weight: %2;").arg(Fonts::cssFamilies(Fonts::poppins, weight)).arg(weight);
}

// Under the pointer a button takes the named palette role. Disabled, it
// loses its fill and outline, so it no longer looks like something to press;
// its label takes the palette's disabled colour, which still reads at 3:1.
QString buttonRule(ButtonRole buttonRole, const ButtonShape& b, const QString& extra, const QString& hover)
{
    const QString role = roleName(buttonRole);
    return QStringLiteral(
               "QPushButton[buttonRole=\"%1\"], QToolButton[buttonRole=\"%1\"] { "
               "padding: %2px %3px; border: none; border-radius: %4px; %5 }\n"
               "QPushButton[buttonRole=\"%1\"]:hover, QToolButton[buttonRole=\"%1\"]:hover { background: palette(%6); }\n"
               "QPushButton[buttonRole=\"%1\"]:disabled, QToolButton[buttonRole=\"%1\"]:disabled { "
               "background: transparent; border-color: transparent; }")
        .arg(role)
        .arg(b.padding / 2 + 2)
        .arg(b.padding)
        .arg(b.radius)
        .arg(extra, hover);
}

// A button shape; both themes give it the same padding and radius.
const ButtonShape& shapeOf(ButtonShape ThemeTokens::*shape)
{
    const ButtonShape& light = lightThemeData().*shape;
    Q_ASSERT(light.padding == (darkThemeData().*shape).padding && light.radius == (darkThemeData().*shape).radius);
    return light;
}

QString comboArrow(const ThemeTokens& t, const QString& tone)
{
    return QStringLiteral("QComboBox[%1=\"%2\"]::down-arrow { image: url(%3); width: 20px; height: 20px; }")
        .arg(QLatin1String(StyleSheet::toneProperty), tone,
             Icons::tintedFile(QStringLiteral("expand_more"), t.role(TextRole::BodyMedium).color));
}

}  // namespace

QString StyleSheet::build()
{
    const QString control = QStringLiteral("font-size: %1px;").arg(DisplayPreferences::px(TypeSize::control));
    const int cardRadius = lightThemeData().cardRadius;
    Q_ASSERT(cardRadius == darkThemeData().cardRadius);
    QStringList s;
    s << QStringLiteral("QToolTip { background: palette(link-visited); border: 1px solid palette(mid); padding: 4px; }");
    // Surfaces. The surface and the top bar, square and with colours of
    // their own, are filled from the widget's palette instead.
    s << QStringLiteral("%1 { background: palette(window); }").arg(surface(SurfaceRole::Page));
    s << QStringLiteral("%1, %2 { background: palette(alternate-base); }").arg(surface(SurfaceRole::Canvas), surface(SurfaceRole::Drawer));
    // Where cards share the canvas colour (dark theme) a hairline keeps them
    // apart; elsewhere the line has the card's own colour.
    s << QStringLiteral("%2 { background: palette(base); border-radius: %1px; border: 1px solid palette(shadow); }")
             .arg(cardRadius)
             .arg(surface(SurfaceRole::Card));
    s << QStringLiteral("%1 { background: palette(alternate-base); border-radius: 16px; }").arg(surface(SurfaceRole::Dialog));
    s << QStringLiteral("%1 { background: palette(alternate-base); border-top-left-radius: 16px; border-top-right-radius: 16px; }")
             .arg(surface(SurfaceRole::Sheet));
    s << QStringLiteral("%1 { background: palette(link-visited); border-radius: 4px; border: 1px solid palette(midlight); }")
             .arg(surface(SurfaceRole::Menu));
    s << QStringLiteral("%1 { background: palette(midlight); max-height: 1px; min-height: 1px; }").arg(surface(SurfaceRole::Divider));
    s << QStringLiteral("%1 { background: palette(mid); border-radius: 2px; }").arg(surface(SurfaceRole::PanelHandle));
    // Message bars.
    s << QStringLiteral("%1 { background: palette(bright-text); border-radius: 4px; }").arg(surface(SurfaceRole::MessageBar));
    s << QStringLiteral("%1 QLabel { %2 }").arg(surface(SurfaceRole::MessageBar), control);
    // Text roles, then menu items and drawer entries.
    s << textRoleRules();
    s << QStringLiteral("%1 { background: transparent; %2 border: none; text-align: left; padding: 0 16px; min-height: 48px; }")
             .arg(surface(SurfaceRole::MenuItem), control);
    s << QStringLiteral("%1:hover { background: palette(midlight); }").arg(surface(SurfaceRole::MenuItem));
    // Named labels of shared controls: the logo word, icon-and-text rows and
    // drawer entry titles.
    s << QStringLiteral("QLabel#logoTypeName { font-size: %1px; %2 }").arg(DisplayPreferences::px(TypeSize::logo)).arg(weighted(700));
    s << QStringLiteral("QLabel#iconWithTextLabel { %1 }").arg(control);
    s << QStringLiteral("QLabel#drawerEntryTitle { font-size: %1px; }").arg(DisplayPreferences::px(TypeSize::body));
    // Buttons. Outlined buttons and the floating button are filled with the
    // primary colour in both themes, raised buttons with the palette's button.
    for (const ThemeTokens* t : {&lightThemeData(), &darkThemeData()}) {
        Q_ASSERT(t->outlinedButton.background == t->primary && t->fab.background == t->primary);
        Q_UNUSED(t);
    }
    s << buttonRule(ButtonRole::Outlined, shapeOf(&ThemeTokens::outlinedButton),
                    control + QStringLiteral(" background: palette(highlight); ") + weighted(500), QStringLiteral("light"));
    s << buttonRule(ButtonRole::Raised, shapeOf(&ThemeTokens::raisedButton),
                    control + QStringLiteral(" background: palette(button); border: 1px solid palette(dark); ") + weighted(500),
                    QStringLiteral("midlight"));
    s << buttonRule(ButtonRole::Text, shapeOf(&ThemeTokens::textButton), control + QStringLiteral(" background: transparent; ") + weighted(500),
                    QStringLiteral("midlight"));
    s << buttonRule(ButtonRole::Fab, shapeOf(&ThemeTokens::fab),
                    control + QStringLiteral(" background: palette(highlight); min-height: 24px; ") + weighted(500), QStringLiteral("light"));
    s << QStringLiteral("QPushButton[buttonRole=\"icon\"], QToolButton[buttonRole=\"icon\"] { background: transparent; border: none; "
                        "padding: 6px; border-radius: 18px; }\n"
                        "QPushButton[buttonRole=\"icon\"]:hover, QToolButton[buttonRole=\"icon\"]:hover { background: palette(midlight); }");
    s << QStringLiteral("QPushButton[buttonRole=\"messageBarAction\"] { background: transparent; border: none; "
                        "%2 padding: 6px 10px; %1 }")
             .arg(weighted(700), control);
    // Drop-downs (theme and language pickers): body text, size 14, weight 400.
    // In the open list the row under the pointer or the keyboard is highlighted.
    s << QStringLiteral("QComboBox { background: transparent; %1 font-weight: 400; "
                        "border: 1px solid palette(mid); border-radius: 8px; padding: 6px 10px; min-height: 22px; }\n"
                        "QComboBox::drop-down { border: none; width: 28px; subcontrol-position: center right; }\n"
                        "QComboBox QAbstractItemView { border: 1px solid palette(midlight); outline: none; }\n"
                        "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 8px; }\n"
                        "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected { "
                        "background: palette(midlight); color: palette(window-text); }")
             .arg(control);
    s << comboArrow(lightThemeData(), QStringLiteral("light"));
    s << comboArrow(darkThemeData(), QStringLiteral("dark"));
    // Text entry.
    s << QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit { border: 1px solid palette(mid); "
                        "border-radius: 8px; padding: 6px 8px; }\n"
                        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid palette(highlight); }");
    // Linear progress indicator.
    s << QStringLiteral("QProgressBar { background: palette(midlight); border: none; border-radius: 2px; min-height: 4px; max-height: 4px; }\n"
                        "QProgressBar::chunk { background: palette(highlight); border-radius: 2px; }");
    // Scroll bars: thin, out of the way.
    s << QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }\n"
                        "QScrollBar::handle:vertical { background: palette(mid); border-radius: 4px; min-height: 24px; }\n"
                        "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }\n"
                        "QScrollBar::handle:horizontal { background: palette(mid); border-radius: 4px; min-width: 24px; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
    s << QStringLiteral("QScrollArea { background: transparent; border: none; }\n"
                        "QScrollArea > QWidget > QWidget { background: transparent; }");
    // The home tab bar: icon over label. Its colours and its indicator, which
    // differ between the themes, are in the bar's own sheet (tabBar()).
    s << QStringLiteral("QFrame#homeTabBar QToolButton { padding: 8px 4px 6px 4px; font-size: %1px; %2 }")
             .arg(DisplayPreferences::px(TypeSize::tab))
             .arg(weighted(500));
    // Real QMenu (context menus of text fields).
    s << QStringLiteral("QMenu { background: palette(link-visited); border: 1px solid palette(midlight); }\n"
                        "QMenu::item { padding: 6px 20px; }\n"
                        "QMenu::item:selected { background: palette(midlight); }");
    return s.join(QLatin1Char('\n'));
}

QString StyleSheet::tabBar(const ThemeTokens& t)
{
    // The top border, and the underline indicator under the checked tab.
    return QStringLiteral("QFrame#homeTabBar { background: %1; border: none; border-top: 1px solid %2; }\n"
                          "QFrame#homeTabBar QToolButton { background: transparent; border: none; color: %3; "
                          "border-bottom: %4px solid transparent; }\n"
                          "QFrame#homeTabBar QToolButton:checked { color: %5; border-bottom: %4px solid %6; }")
        .arg(css(t.surface), css(t.highlight), css(t.tabUnselected))
        .arg(t.tabIndicatorWidth)
        .arg(css(t.tabSelected), css(t.tabIndicator));
}

}  // namespace oravel
