#pragma once

#include <QString>

namespace oravel {

// The user's theme choice: follow the desktop, or force light or dark.
enum class ThemeMode { System, Light, Dark };

// "dark" and "light" name those modes; anything else (other letter case
// included) means the system mode.
inline ThemeMode themeModeFromName(const QString& name)
{
    if (name == QLatin1String("dark"))
        return ThemeMode::Dark;
    if (name == QLatin1String("light"))
        return ThemeMode::Light;
    return ThemeMode::System;
}

inline QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

}  // namespace oravel
