#include "theme/theme.h"

#include "theme/display_preferences.h"
#include "theme/fonts.h"
#include "theme/indicator_style.h"
#include "theme/role_palette.h"
#include "theme/style_sheet.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace oravel {

Theme& Theme::instance()
{
    static auto* theme = new Theme;  // lives as long as the process
    return *theme;
}

const ThemeTokens& Theme::tokens()
{
    return *instance().current_;
}

QPalette Theme::palette(const ThemeTokens& t)
{
    QPalette p(t.card, t.background);  // every role set, so nothing leaks from the platform
    const QColor text = t.onSurface;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, t.background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, t.card);
        p.setColor(group, QPalette::AlternateBase, t.canvas);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, t.primary);
        p.setColor(group, QPalette::HighlightedText, t.onPrimary);
        p.setColor(group, QPalette::Link, t.link);
        p.setColor(group, QPalette::ToolTipBase, t.popupMenuBackground);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, t.placeholderText);
        // Roles the style sheet names for fills, states and borders.
        p.setColor(group, QPalette::Button, t.raisedButton.background);
        p.setColor(group, QPalette::Light, t.outlinedButton.background.lighter(112));
        p.setColor(group, QPalette::Midlight, t.highlight);
        p.setColor(group, QPalette::Mid, t.outline);
        const QColor raised = t.raisedButton.background;
        p.setColor(group, QPalette::Dark, raised.lightness() > 128 ? raised.darker(125) : raised.lighter(125));
        p.setColor(group, QPalette::Shadow, t.card == t.canvas ? t.highlight : t.card);
        p.setColor(group, QPalette::BrightText, t.messageBarBackground);
        p.setColor(group, QPalette::LinkVisited, t.popupMenuBackground);
    }
    // Disabled text keeps 3:1 on every surface; a faded copy of the text
    // colour fell under it.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, t.outline);
    return p;
}

void Theme::apply(const ThemeTokens& tokens)
{
    current_ = &tokens;
    applied_ = true;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        IndicatorStyle::install();
        // Text without a role: regular Poppins at the controls' size.
        const QFont font = Fonts::font({TypeSize::control, QFont::Normal, 0, tokens.onSurface});
        // Both themes share the font; setting it again would send every
        // widget a font change and a new layout for nothing.
        if (!(QApplication::font() == font))
            QApplication::setFont(font);
        QApplication::setPalette(palette(tokens));
        // The sheet holds no colours: it is set once and stays. The style
        // reads the palette roles it names again once its caches are cleared,
        // which costs no re-polish of the widgets.
        // It is built again only when the text size changes.
        static QString sheet;
        static int sheetTextSize = 0;
        if (sheetTextSize != DisplayPreferences::instance().textSize()) {
            sheet = StyleSheet::build();
            sheetTextSize = DisplayPreferences::instance().textSize();
        }
        if (app->styleSheet() != sheet)
            app->setStyleSheet(sheet);
        else {
            app->style()->unpolish(app);
            app->style()->polish(app);
        }
        RolePalette::install();
        RolePalette::applyAll(tokens);
    }
    emit changed();
}

}  // namespace oravel
