#pragma once

#include <QString>

namespace oravel {

// Severity of a log message, lowest first.
enum class LogLevel { Debug, Info, Warning, Error };

// The kind of build that is running; release builds write no log output.
enum class BuildMode { Debug, Profile, Release };

QString logLevelName(LogLevel level);                // "DEBUG", "INFO", ...
BuildMode buildModeFromName(const QString& name);    // "debug" / "profile" / anything else

}  // namespace oravel
