/*
 * Keeps the theme mode in memory and in step with the preference store. load() runs from the event
 * loop after construction and adopts the stored mode unless updateThemeMode() has changed it
 * first. Both look the store up in the plugin registry when they hold none.
 */
#include "theme/theme_change_notifier.h"

#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"

#include <QTimer>

namespace oravel {

ThemeChangeNotifier::ThemeChangeNotifier(PreferenceStore* store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
    // Start-up does not wait for the stored mode: it arrives on the next turn
    // of the event loop.
    QTimer::singleShot(0, this, &ThemeChangeNotifier::load);
}

ThemeMode ThemeChangeNotifier::readStoredMode(PreferenceStore* store)
{
    if (!store)
        store = PluginRegistry::global().find<PreferenceStore>();
    return store ? themeModeFromName(store->getString(themeModeKey).value_or(QString())) : ThemeMode::System;
}

void ThemeChangeNotifier::load()
{
    if (!store_)
        store_ = PluginRegistry::global().find<PreferenceStore>();
    // Set before any signal goes out, because ThemeScope checks isLoaded() while handling
    // themeModeChanged to decide whether mode() counts yet.
    loaded_ = true;
    // A choice made while loading is newer than the stored one.
    if (!store_ || chosenBeforeLoad_) {
        emit loaded();
        return;
    }
    mode_ = themeModeFromName(store_->getString(themeModeKey).value_or(QString()));
    emit themeModeChanged(mode_);
    emit loaded();
}

QCoro::Task<> ThemeChangeNotifier::updateThemeMode(std::optional<ThemeMode> mode)
{
    if (!mode || *mode == mode_)
        co_return;
    mode_ = *mode;
    // If Dark is picked before load() runs, this flag makes load() skip the stored value, so mode_
    // stays Dark.
    if (!loaded_)
        chosenBeforeLoad_ = true;
    if (!store_)
        store_ = PluginRegistry::global().find<PreferenceStore>();
    if (store_)
        store_->setString(themeModeKey, themeModeName(mode_));
    else
        NamedLogger::get(QStringLiteral("Theme")).warning(QStringLiteral("No preference store; theme mode not saved"));
    // Sent even when no store was found, so the choice still holds for this session.
    emit themeModeChanged(mode_);
}

}  // namespace oravel
