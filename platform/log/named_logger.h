#pragma once

#include "platform/log/log_printer.h"

#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <memory>

namespace oravel {

// A logger owned by one source unit, looked up by name and kept for the life
// of the process. A message is written only when the running build mode and
// the message's level are both enabled; release builds write nothing.
class NamedLogger {
public:
    // The logger of that name, created on first use. "Main" and "App" log at
    // debug level by default, every other logger at info.
    static NamedLogger& get(const QString& name);

    const QString& name() const { return name_; }
    LogLevel defaultLevel() const { return defaultLevel_; }

    void log(const QString& message);
    void log(LogLevel level, const QString& message, const QString& stackTrace = {});
    void debug(const QString& message) { log(LogLevel::Debug, message); }
    void info(const QString& message) { log(LogLevel::Info, message); }
    void warning(const QString& message) { log(LogLevel::Warning, message); }
    void error(const QString& message, const QString& stackTrace = {}) { log(LogLevel::Error, message, stackTrace); }

    bool wouldPrint(LogLevel level) const;

    // Process-wide switches: the running build mode (from the build
    // configuration unless changed) and where records go (the console unless
    // changed). Tests use them to observe output.
    static void setBuildMode(BuildMode mode);
    static BuildMode buildMode();
    static void setPrinter(std::function<void(const LogRecord&)> printer);
    static void resetPrinter();

    NamedLogger(const QString& name, LogLevel defaultLevel);

private:
    QString name_;
    LogLevel defaultLevel_;
    QSet<BuildMode> enabledBuildModes_{BuildMode::Debug, BuildMode::Profile};
    QSet<LogLevel> enabledLevels_{LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    // Lets QT_LOGGING_RULES silence a logger by its name, as with any Qt category.
    QByteArray categoryName_;
    std::unique_ptr<QLoggingCategory> category_;
};

}  // namespace oravel
