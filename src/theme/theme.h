#pragma once

#include "theme/theme_tokens.h"

#include <QObject>

namespace oravel {

// The theme in force for the whole application: applies a theme's tokens
// through the QPalette, the application font and the one generated style
// sheet, and tells self-painting widgets (icons, logo) to repaint.
class Theme : public QObject {
    Q_OBJECT
public:
    static Theme& instance();

    // The tokens in force (the light theme until another is applied).
    static const ThemeTokens& tokens();

    void apply(const ThemeTokens& tokens);
    // Whether these tokens are in force in the application already.
    bool isApplied(const ThemeTokens& tokens) const { return applied_ && current_ == &tokens; }

    // The palette a theme gives the application.
    static QPalette palette(const ThemeTokens& tokens);

signals:
    void changed();

private:
    Theme() = default;
    const ThemeTokens* current_ = &lightThemeData();
    bool applied_ = false;
};

}  // namespace oravel
