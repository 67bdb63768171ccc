#include "theme/theme_scope.h"

#include "app/theme_transition.h"
#include "theme/system_color_scheme.h"
#include "theme/theme.h"
#include "theme/theme_change_notifier.h"

#include <QWidget>

namespace oravel {

namespace {
QPointer<ThemeScope> currentScope;
}

ThemeScope::ThemeScope(PreferenceStore* store, QWidget* root, QObject* parent)
    : QObject(parent)
    , notifier_(new ThemeChangeNotifier(store, this))
    , system_(new SystemColorScheme(this))
    , root_(root)
{
    currentScope = this;
    connect(notifier_, &ThemeChangeNotifier::themeModeChanged, this, &ThemeScope::update);
    connect(system_, &SystemColorScheme::changed, this, &ThemeScope::update);
    update();
}

ThemeScope* ThemeScope::current()
{
    return currentScope.data();
}

const ThemeTokens& ThemeScope::effectiveTheme() const
{
    switch (notifier_->mode()) {
    case ThemeMode::Dark:
        return darkThemeData();
    case ThemeMode::Light:
        return lightThemeData();
    case ThemeMode::System:
        break;
    }
    return system_->isDark() ? darkThemeData() : lightThemeData();
}

void ThemeScope::update()
{
    const ThemeTokens* wanted = &effectiveTheme();
    if (wanted == applied_)
        return;
    const bool first = applied_ == nullptr;
    applied_ = wanted;
    const auto apply = [wanted] { Theme::instance().apply(*wanted); };
    if (first)
        apply();
    else
        ThemeTransition::run(root_ ? root_->window() : nullptr, apply);
}

}  // namespace oravel
