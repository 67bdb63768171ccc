#pragma once

#include "platform/log/log_level.h"

#include <QString>

#include <functional>

namespace oravel {

// One log record as handed to a printer.
struct LogRecord {
    QString loggerName;
    LogLevel level = LogLevel::Info;
    QString message;
    QString stackTrace;  // empty when none was given
};

// Formats log records as "[name] [LEVEL] message" lines with a terminal
// colour per level, and writes them to the console.
class LogPrinter {
public:
    using Sink = std::function<void(const QString& text)>;

    // The exact text printed for a record, colour codes included.
    static QString format(const LogRecord& record);

    // Writes to standard error.
    static void printToConsole(const LogRecord& record);

    static QString colourFor(LogLevel level);
    static inline const QString resetColour = QStringLiteral("\x1b[0m");
    static inline const QString stackTraceSeparator = QString(34, QLatin1Char('_'));
};

}  // namespace oravel
