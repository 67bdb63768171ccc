#include "user_profiles/models/map_preferences.h"

#include "app/platform_services.h"
#include "platform/preferences/preference_store.h"

namespace oravel {

namespace {

QString& slot()
{
    static QString value = MapPreferences::appleMaps;
    return value;
}

}  // namespace

const QString& MapPreferences::value()
{
    return slot();
}

void MapPreferences::saveToPreferences(const QString& value)
{
    preferenceStore().setString(key, value);
    slot() = value;
}

QCoro::Task<> MapPreferences::loadFromPreferences()
{
    slot() = preferenceStore().getString(key).value_or(appleMaps);
    co_return;
}

void MapPreferences::reset()
{
    slot() = appleMaps;
}

}  // namespace oravel
