#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

// Which map service coordinates open: kept under "mapPreference" and in a
// process-wide slot the rest of the app reads at once.
class MapPreferences {
public:
    static inline const QString key = QStringLiteral("mapPreference");
    static inline const QString googleMaps = QStringLiteral("Google Maps");
    static inline const QString appleMaps = QStringLiteral("Apple Maps");

    static const QString& value();
    static void saveToPreferences(const QString& value);
    // "Apple Maps" when nothing is stored.
    static QCoro::Task<> loadFromPreferences();
    // Back to the default in memory (a fresh start); signing out keeps the
    // choice for the rest of the run.
    static void reset();
};

}  // namespace oravel
