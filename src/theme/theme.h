#pragma once

#include "theme/theme_tokens.h"

#include <QObject>

namespace oravel {

// The theme in force for the whole application: applies a theme's tokens
// through the application palette and each widget's palette (RolePalette),
// over the one style sheet, which is the same in both themes, and the
// indicators IndicatorStyle draws; then tells self-painting widgets (icons,
// logo) to repaint.
class Theme : public QObject {
    Q_OBJECT
public:
    static Theme& instance();

    // The tokens in force (the light theme until another is applied).
    static const ThemeTokens& tokens();

    void apply(const ThemeTokens& tokens);
    // Whether these tokens are in force in the application already.
    bool isApplied(const ThemeTokens& tokens) const { return applied_ && current_ == &tokens; }

    // The palette a theme gives the application. Besides the usual roles
    // (window: page, base: cards and fields, alternate-base: canvas,
    // highlight: primary), those the style sheet names: button (raised
    // button fill), light (primary fills under the pointer), midlight
    // (hovered rows, dividers, tracks), mid (outlines of fields), dark
    // (raised button outline), shadow (card outline), bright-text (message
    // bar fill) and link-visited (popup menus and tooltips).
    static QPalette palette(const ThemeTokens& tokens);

signals:
    void changed();

private:
    Theme() = default;
    const ThemeTokens* current_ = &lightThemeData();
    bool applied_ = false;
};

}  // namespace oravel
