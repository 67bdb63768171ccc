#pragma once

#include "theme/theme_mode.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace oravel {

class PreferenceStore;
class SystemColorScheme;
class ThemeChangeNotifier;
struct ThemeTokens;

// The theme scope of the root tree: owns the one ThemeChangeNotifier, follows
// it and the desktop's colour scheme, and applies the resulting theme to the
// whole app, cross-fading the root view over 200 ms so open pages stay.
class ThemeScope : public QObject {
    Q_OBJECT
public:
    ThemeScope(PreferenceStore* store, QWidget* root, QObject* parent = nullptr);

    // The scope of the running app, if one was created.
    static ThemeScope* current();

    ThemeChangeNotifier& notifier() const { return *notifier_; }
    const ThemeTokens& effectiveTheme() const;

    // Applies the theme the stored choice gives, at once: start-up calls it
    // before the window is first painted, so a dark start shows no light frame.
    static void applyStoredTheme(PreferenceStore* store);

    void setRoot(QWidget* root) { root_ = root; }

private:
    void update();
    static const ThemeTokens& themeFor(ThemeMode mode, bool systemIsDark);

    ThemeChangeNotifier* notifier_;
    SystemColorScheme* system_;
    QPointer<QWidget> root_;
    const ThemeTokens* applied_ = nullptr;
    ThemeMode startMode_ = ThemeMode::System;  // the stored mode, until the notifier has loaded it
};

}  // namespace oravel
