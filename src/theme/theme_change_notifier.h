#pragma once

#include "theme/theme_mode.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace oravel {

class PreferenceStore;

// Holds the user's theme mode (system, light or dark), persisted under the
// preference key "themeMode"; notifies whenever the mode changes. One lives
// with the root tree.
class ThemeChangeNotifier : public QObject {
    Q_OBJECT
public:
    static inline const QString themeModeKey = QStringLiteral("themeMode");

    // Starts loading the stored mode without waiting for it; until then the
    // mode is system. Without a store, the registered preference store is used.
    explicit ThemeChangeNotifier(PreferenceStore* store = nullptr, QObject* parent = nullptr);

    ThemeMode mode() const { return mode_; }

    // The mode the store holds now (system without a store or a value); for
    // painting the first frame in it, before the notifier has loaded.
    static ThemeMode readStoredMode(PreferenceStore* store);
    bool isLoaded() const { return loaded_; }

    // Makes `mode` current, saves its name and notifies; the mode already in
    // force (or none) changes, writes and notifies nothing.
    QCoro::Task<> updateThemeMode(std::optional<ThemeMode> mode);

signals:
    void themeModeChanged(oravel::ThemeMode mode);
    void loaded();

private:
    void load();

    QPointer<PreferenceStore> store_;
    ThemeMode mode_ = ThemeMode::System;
    bool loaded_ = false;
    bool chosenBeforeLoad_ = false;
};

}  // namespace oravel
