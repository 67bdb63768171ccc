/*
 * Keeps one process-wide text size and motion choice, which static helpers apply to sizes and
 * durations. load() fills both without a signal, while the setters write to the store first and
 * emit changed() only when the value differs from the one in force.
 */
#include "theme/display_preferences.h"

#include "platform/preferences/preference_store.h"
#include "platform/system/desktop_motion.h"
#include "platform/system/plugin_registry.h"
#include "theme/theme.h"

#include <QtMath>

namespace oravel {

DisplayPreferences& DisplayPreferences::instance()
{
    static auto* preferences = new DisplayPreferences;  // lives as long as the process
    return *preferences;
}

QList<int> DisplayPreferences::textSizes()
{
    return {90, 100, 110, 125, 150};
}

PreferenceStore* DisplayPreferences::storeOr(PreferenceStore* store)
{
    return store ? store : PluginRegistry::global().find<PreferenceStore>();
}

void DisplayPreferences::load(PreferenceStore* store)
{
    store = storeOr(store);
    // Without a store the values in force stay as they are.
    if (!store)
        return;
    // A value written by hand or by another version falls back to the design size.
    bool ok = false;
    const int stored = store->getString(textSizeKey).value_or(QString()).toInt(&ok);
    // A missing key or "abc" gives 100, while "200" is a valid number and is held to 150.
    textSize_ = ok ? qBound(smallestTextSize, stored, largestTextSize) : 100;
    reduceMotion_ = store->getBool(reduceMotionKey).value_or(false);
}

void DisplayPreferences::setTextSize(int percent, PreferenceStore* store)
{
    percent = qBound(smallestTextSize, percent, largestTextSize);
    // Saved even when the size is already in force; without a store the new size still applies for
    // this run.
    if (PreferenceStore* target = storeOr(store))
        target->setString(textSizeKey, QString::number(percent));
    if (percent == textSize_)
        return;
    textSize_ = percent;
    // textSize_ must already hold the new value here, because px() scales by it.
    Theme::instance().apply(Theme::tokens());
    emit changed();
}

void DisplayPreferences::setReduceMotion(bool reduce, PreferenceStore* store)
{
    if (PreferenceStore* target = storeOr(store))
        target->setBool(reduceMotionKey, reduce);
    if (reduce == reduceMotion_)
        return;
    reduceMotion_ = reduce;
    emit changed();
}

// At 125 percent a design size of 14 gives 17.5, rounded to 18.
int DisplayPreferences::px(double designSize)
{
    return qRound(designSize * instance().textSize_ / 100.0);
}

bool DisplayPreferences::motionReduced()
{
    return instance().reduceMotion_ || DesktopMotion::reduced();
}

int DisplayPreferences::animationMs(int ms)
{
    return motionReduced() ? 0 : ms;
}

}  // namespace oravel
