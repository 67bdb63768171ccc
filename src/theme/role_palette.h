#pragma once

#include <QPalette>

class QWidget;

namespace oravel {

struct ThemeTokens;

// Gives each widget the colours of its role from the theme's tokens, through
// its own palette: text roles, surfaces, buttons, the named labels of shared
// controls and what sits inside a top bar, a message bar or a drop-down.
// The style sheet holds no colours, and under a style sheet a palette change
// of the application reaches no widget by itself, so a theme change sets
// every widget's palette here; widgets made later get theirs when first
// polished. A widget under a style sheet of its own keeps the colours that
// sheet gives it.
class RolePalette {
public:
    // The palette `widget` takes under `tokens`, built on the application
    // palette those tokens give.
    static QPalette paletteFor(const QWidget* widget, const ThemeTokens& tokens);

    // Sets that palette (and the font of a role whose font differs between
    // the themes) on one widget.
    static void apply(QWidget* widget, const ThemeTokens& tokens);
    // ... on every widget of the application.
    static void applyAll(const ThemeTokens& tokens);

    // From now on, every widget gets its colours from the theme in force
    // when it is first polished. Safe to call more than once.
    static void install();
};

}  // namespace oravel
