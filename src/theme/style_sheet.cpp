#include "theme/style_sheet.h"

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

QString textRoleRules(const ThemeTokens& t)
{
    QStringList rules;
    for (int i = 0; i < textRoleCount; ++i) {
        const auto role = TextRole(i);
        const TextStyle& style = t.role(role);
        // Subtitles and metadata values carry their own Montserrat font.
        if (role == TextRole::Subtitle || role == TextRole::MetadataValue) {
            rules << QStringLiteral("*[textRole=\"%1\"] { color: %2; }").arg(roleName(role), css(style.color));
            continue;
        }
        rules << QStringLiteral("*[textRole=\"%1\"] { font-family: %5; font-size: %2px; font-weight: %3; color: %4; }")
                     .arg(roleName(role))
                     .arg(style.size)
                     .arg(style.weight)
                     .arg(css(style.color), Fonts::cssFamilies(Fonts::poppins, style.weight));
    }
    return rules.join(QLatin1Char('\n'));
}

QString surface(SurfaceRole role)
{
    return QStringLiteral("*[surfaceRole=\"%1\"]").arg(roleName(role));
}

QString buttonRule(ButtonRole buttonRole, const ButtonShape& b, const QString& extra, const QColor& hover)
{
    const QString role = roleName(buttonRole);
    return QStringLiteral(
               "QPushButton[buttonRole=\"%1\"], QToolButton[buttonRole=\"%1\"] { background: %2; color: %3; "
               "padding: %4px %5px; border: none; border-radius: %6px; %7 }\n"
               "QPushButton[buttonRole=\"%1\"]:hover, QToolButton[buttonRole=\"%1\"]:hover { background: %8; }\n"
               "QPushButton[buttonRole=\"%1\"]:disabled { color: %9; }")
        .arg(role, css(b.background), css(b.text))
        .arg(b.padding / 2 + 2)
        .arg(b.padding)
        .arg(b.radius)
        .arg(extra, css(hover), css(QColor(b.text.red(), b.text.green(), b.text.blue(), 110)));
}

// Font family and weight together, so medium and extra-bold text uses the
// typeface's own faces rather than synthesised ones.
QString weighted(int weight)
{
    return QStringLiteral("font-family: %1; font-weight: %2;").arg(Fonts::cssFamilies(Fonts::poppins, weight)).arg(weight);
}

QString shaded(const QColor& c, int amount)
{
    return css(c.lightness() > 128 ? c.darker(100 + amount) : c.lighter(100 + amount));
}

}  // namespace

QString StyleSheet::build(const ThemeTokens& t)
{
    const TextStyle& body = t.role(TextRole::BodyMedium);
    const QString control = QStringLiteral("font-size: %1px;").arg(TypeSize::control);
    QStringList s;
    s << QStringLiteral("QWidget { color: %1; }").arg(css(t.onSurface));
    s << QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 4px; }")
             .arg(css(t.popupMenuBackground), css(t.onSurface), css(t.outline));
    // Surfaces.
    s << QStringLiteral("%2 { background: %1; }").arg(css(t.background), surface(SurfaceRole::Page));
    s << QStringLiteral("%2, %3 { background: %1; }").arg(css(t.canvas), surface(SurfaceRole::Canvas), surface(SurfaceRole::Drawer));
    s << QStringLiteral("%2 { background: %1; }").arg(css(t.surface), surface(SurfaceRole::Surface));
    // Where cards share the canvas colour (dark theme) a hairline keeps them apart.
    s << QStringLiteral("%4 { background: %1; border-radius: %2px; border: 1px solid %3; }")
             .arg(css(t.card))
             .arg(t.cardRadius)
             .arg(css(t.card == t.canvas ? t.highlight : t.card), surface(SurfaceRole::Card));
    s << QStringLiteral("%2 { background: %1; border-radius: 16px; }").arg(css(t.canvas), surface(SurfaceRole::Dialog));
    s << QStringLiteral("%2 { background: %1; border-top-left-radius: 16px; border-top-right-radius: 16px; }")
             .arg(css(t.canvas), surface(SurfaceRole::Sheet));
    s << QStringLiteral("%3 { background: %1; border-radius: 4px; border: 1px solid %2; }")
             .arg(css(t.popupMenuBackground), css(t.highlight), surface(SurfaceRole::Menu));
    s << QStringLiteral("%2 { background: %1; }").arg(css(t.topBarBackground), surface(SurfaceRole::TopBar));
    s << QStringLiteral("%2 QLabel { color: %1; }").arg(css(t.topBarForeground), surface(SurfaceRole::TopBar));
    s << QStringLiteral("%2 { background: %1; max-height: 1px; min-height: 1px; }").arg(css(t.highlight), surface(SurfaceRole::Divider));
    s << QStringLiteral("%2 { background: %1; border-radius: 2px; }").arg(css(t.outline), surface(SurfaceRole::PanelHandle));
    // Message bars.
    s << QStringLiteral("%2 { background: %1; border-radius: 4px; }").arg(css(t.messageBarBackground), surface(SurfaceRole::MessageBar));
    s << QStringLiteral("%2 QLabel { color: %1; %3 }").arg(css(t.messageBarText), surface(SurfaceRole::MessageBar), control);
    // Text roles, then the list-entry colour for menu items and drawer entries.
    s << textRoleRules(t);
    s << QStringLiteral("%2 { background: transparent; color: %1; %3 border: none; text-align: left; padding: 0 16px; min-height: 48px; }")
             .arg(css(t.listText), surface(SurfaceRole::MenuItem), control);
    s << QStringLiteral("%2:hover { background: %1; }").arg(css(t.highlight), surface(SurfaceRole::MenuItem));
    // Named labels of shared controls: the logo word, icon-and-text rows and
    // drawer entry titles take their colours here, so a theme change restyles
    // them with everything else.
    s << QStringLiteral("QLabel#logoTypeName { color: %1; font-size: %2px; %3 }").arg(css(t.primaryText)).arg(TypeSize::logo).arg(weighted(700));
    s << QStringLiteral("QLabel#iconWithTextLabel { color: %1; %2 }").arg(css(t.primaryText), control);
    s << QStringLiteral("QLabel#drawerEntryTitle { color: %1; font-size: %2px; }").arg(css(t.listText)).arg(TypeSize::body);
    // Buttons.
    s << buttonRule(ButtonRole::Outlined, t.outlinedButton, control + weighted(500), t.outlinedButton.background.lighter(112));
    s << buttonRule(ButtonRole::Raised, t.raisedButton,
                    control + QStringLiteral(" border: 1px solid %1; ").arg(shaded(t.raisedButton.background, 25)) + weighted(500),
                    t.highlight);
    s << buttonRule(ButtonRole::Text, t.textButton, control + weighted(500), t.highlight);
    s << buttonRule(ButtonRole::Fab, t.fab, control + QStringLiteral(" min-height: 24px; ") + weighted(500), t.fab.background.lighter(112));
    s << QStringLiteral("QPushButton[buttonRole=\"icon\"], QToolButton[buttonRole=\"icon\"] { background: transparent; border: none; "
                        "padding: 6px; border-radius: 18px; }\n"
                        "QPushButton[buttonRole=\"icon\"]:hover, QToolButton[buttonRole=\"icon\"]:hover { background: %1; }")
             .arg(css(t.highlight));
    s << QStringLiteral("QPushButton[buttonRole=\"messageBarAction\"] { background: transparent; border: none; color: %1; "
                        "%3 padding: 6px 10px; %2 }")
             .arg(css(t.messageBarAction), weighted(700), control);
    // Drop-downs (theme and language pickers): body text colour, size 14, weight 400.
    // In the open list the current value is marked in the primary text colour
    // and bold; the row under the pointer or the keyboard is highlighted.
    s << QStringLiteral("QComboBox { background: transparent; color: %1; %6 font-weight: 400; "
                        "border: 1px solid %2; border-radius: 8px; padding: 6px 10px; min-height: 22px; }\n"
                        "QComboBox::drop-down { border: none; width: 28px; subcontrol-position: center right; }\n"
                        "QComboBox::down-arrow { image: url(%5); width: 20px; height: 20px; }\n"
                        "QComboBox QAbstractItemView { background: %3; color: %1; selection-background-color: %4; "
                        "selection-color: %7; border: 1px solid %4; outline: none; }\n"
                        "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 8px; }\n"
                        "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected { background: %4; color: %7; }")
             .arg(css(body.color), css(t.outline), css(t.popupMenuBackground), css(t.highlight),
                  Icons::tintedFile(QStringLiteral("expand_more"), body.color), control, css(t.onSurface));
    // Text entry.
    s << QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                        "border-radius: 8px; padding: 6px 8px; selection-background-color: %4; selection-color: %5; }\n"
                        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid %4; }")
             .arg(css(t.card), css(t.onSurface), css(t.outline), css(t.primary), css(t.onPrimary));
    // Linear progress indicator.
    s << QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; min-height: 4px; max-height: 4px; }\n"
                        "QProgressBar::chunk { background: %2; border-radius: 2px; }")
             .arg(css(t.highlight), css(t.primary));
    // The home tab bar: icon over label, underline indicator, top border.
    s << QStringLiteral("QFrame#homeTabBar { background: %1; border: none; border-top: 1px solid %2; }\n"
                        "QFrame#homeTabBar QToolButton { background: transparent; border: none; color: %3; "
                        "border-bottom: %4px solid transparent; padding: 8px 4px 6px 4px; font-size: %8px; %7 }\n"
                        "QFrame#homeTabBar QToolButton:checked { color: %5; border-bottom: %4px solid %6; }")
             .arg(css(t.surface), css(t.highlight), css(t.tabUnselected))
             .arg(t.tabIndicatorWidth)
             .arg(css(t.tabSelected), css(t.tabIndicator), weighted(500))
             .arg(TypeSize::tab);
    // Scroll bars: thin, out of the way.
    s << QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }\n"
                        "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 24px; }\n"
                        "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }\n"
                        "QScrollBar::handle:horizontal { background: %1; border-radius: 4px; min-width: 24px; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
             .arg(css(t.outline));
    s << QStringLiteral("QScrollArea { background: transparent; border: none; }\n"
                        "QScrollArea > QWidget > QWidget { background: transparent; }");
    // Real QMenu (context menus of text fields).
    s << QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; }\n"
                        "QMenu::item { padding: 6px 20px; }\n"
                        "QMenu::item:selected { background: %3; }")
             .arg(css(t.popupMenuBackground), css(t.onSurface), css(t.highlight));
    return s.join(QLatin1Char('\n'));
}

}  // namespace oravel
