/*
 * Combines the user's mode with the desktop's colour scheme into one set of tokens and has Theme
 * apply it. A change of either input leads to update(), which acts only when the resulting theme
 * differs from the last one. The first theme is applied directly, later ones through
 * ThemeTransition.
 */
#include "theme/theme_scope.h"

#include "app/theme_transition.h"
#include "theme/display_preferences.h"
#include "theme/system_color_scheme.h"
#include "theme/theme.h"
#include "theme/theme_change_notifier.h"
#include "views/enter_activates_buttons.h"
#include "views/focus_ring.h"

#include <QWidget>

namespace oravel {

namespace {
// A QPointer turns null when its scope is destroyed, so current() never returns a dangling
// pointer.
QPointer<ThemeScope> currentScope;
}

ThemeScope::ThemeScope(PreferenceStore* store, QWidget* root, QObject* parent)
    : QObject(parent)
    , notifier_(new ThemeChangeNotifier(store, this))
    , system_(new SystemColorScheme(this))
    , root_(root)
    , startMode_(ThemeChangeNotifier::readStoredMode(store))
{
    currentScope = this;
    // Must come before update(), since Theme::apply() reads the text size when it builds the style
    // sheet.
    DisplayPreferences::instance().load(store);
    FocusRing::install();
    EnterActivatesButtons::install();
    connect(notifier_, &ThemeChangeNotifier::themeModeChanged, this, &ThemeScope::update);
    connect(system_, &SystemColorScheme::changed, this, &ThemeScope::update);
    update();
}

ThemeScope* ThemeScope::current()
{
    return currentScope.data();
}

const ThemeTokens& ThemeScope::themeFor(ThemeMode mode, bool systemIsDark)
{
    switch (mode) {
    case ThemeMode::Dark:
        return darkThemeData();
    case ThemeMode::Light:
        return lightThemeData();
    case ThemeMode::System:
        break;
    }
    return systemIsDark ? darkThemeData() : lightThemeData();
}

const ThemeTokens& ThemeScope::effectiveTheme() const
{
    // Until the notifier has read the store, the stored mode already shows.
    return themeFor(notifier_->isLoaded() ? notifier_->mode() : startMode_, system_->isDark());
}

void ThemeScope::applyStoredTheme(PreferenceStore* store)
{
    DisplayPreferences::instance().load(store);
    const SystemColorScheme system;
    const ThemeTokens& tokens = themeFor(ThemeChangeNotifier::readStoredMode(store), system.isDark());
    if (!Theme::instance().isApplied(tokens))
        Theme::instance().apply(tokens);
}

void ThemeScope::update()
{
    const ThemeTokens* wanted = &effectiveTheme();
    // Each theme is a single static object, so comparing addresses is enough. Going from System to
    // Dark on a dark desktop yields the same address and ends here.
    if (wanted == applied_)
        return;
    const bool first = applied_ == nullptr;
    applied_ = wanted;
    const auto apply = [wanted] { Theme::instance().apply(*wanted); };
    // applyStoredTheme() may already have put this theme in force before the scope existed, in
    // which case applying it again would be wasted work.
    if (first) {
        if (!Theme::instance().isApplied(*wanted))
            apply();
    }
    else
        ThemeTransition::run(root_ ? root_->window() : nullptr, apply);
}

}  // namespace oravel
