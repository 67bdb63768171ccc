#include "theme/theme.h"

#include "theme/fonts.h"
#include "theme/style_sheet.h"

#include <QApplication>
#include <QPalette>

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
        p.setColor(group, QPalette::Button, t.card);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, t.primary);
        p.setColor(group, QPalette::HighlightedText, t.onPrimary);
        p.setColor(group, QPalette::Link, t.link);
        p.setColor(group, QPalette::LinkVisited, t.link);
        p.setColor(group, QPalette::ToolTipBase, t.popupMenuBackground);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, t.role(TextRole::LabelSmall).color);
        p.setColor(group, QPalette::BrightText, t.onPrimary);
    }
    QColor disabled = text;
    disabled.setAlpha(110);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

void Theme::apply(const ThemeTokens& tokens)
{
    current_ = &tokens;
    applied_ = true;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Text without a role: regular Poppins at the controls' size.
        const QFont font = Fonts::font({TypeSize::control, QFont::Normal, 0, tokens.onSurface});
        // Both themes share the font; setting it again would send every
        // widget a font change and a new layout for nothing.
        if (!(QApplication::font() == font))
            QApplication::setFont(font);
        QApplication::setPalette(palette(tokens));
        // One style sheet for the whole app, rebuilt once per change.
        app->setStyleSheet(StyleSheet::build(tokens));
    }
    emit changed();
}

}  // namespace oravel
