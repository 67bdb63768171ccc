/*
 * Turns a log record into coloured terminal text and writes it to standard error, and maps levels
 * and build modes to and from their names. printToConsole() relies on format() for the whole text
 * and adds only the final newline. Nothing is filtered here; a record that arrives is printed.
 */
#include "platform/log/log_printer.h"

#include <QStringList>

#include <cstdio>

namespace oravel {

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return QStringLiteral("DEBUG");
    case LogLevel::Info: return QStringLiteral("INFO");
    case LogLevel::Warning: return QStringLiteral("WARNING");
    case LogLevel::Error: return QStringLiteral("ERROR");
    }
    // Reached only by a value outside the enumeration, which is labelled as INFO.
    return QStringLiteral("INFO");
}

BuildMode buildModeFromName(const QString& name)
{
    if (name == QLatin1String("debug"))
        return BuildMode::Debug;
    if (name == QLatin1String("profile"))
        return BuildMode::Profile;
    // An unknown or empty name counts as a release build, the mode in which loggers stay quiet.
    return BuildMode::Release;
}

QString LogPrinter::colourFor(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return QStringLiteral("\x1b[90m");    // grey
    case LogLevel::Info: return QStringLiteral("\x1b[36m");     // cyan
    case LogLevel::Warning: return QStringLiteral("\x1b[33m");  // yellow
    case LogLevel::Error: return QStringLiteral("\x1b[31m");    // red
    }
    return resetColour;
}

QString LogPrinter::format(const LogRecord& record)
{
    const QString colour = colourFor(record.level);
    QStringList lines;
    // Passing both arguments in one call keeps a "%2" inside a logger name from being replaced by
    // the level.
    const QString head = QStringLiteral("[%1] [%2] ").arg(record.loggerName, logLevelName(record.level));
    // Every line is coloured on its own so a multi-line message stays readable
    // when terminal lines are interleaved.
    const QStringList messageLines = record.message.split(QLatin1Char('\n'));
    // Only the first line carries the head: "a\nb" from App at Info prints "[App] [INFO] a" and
    // then plain "b".
    for (qsizetype i = 0; i < messageLines.size(); ++i)
        lines << colour + (i == 0 ? head : QString()) + messageLines[i] + resetColour;
    if (!record.stackTrace.isEmpty()) {
        lines << colour + stackTraceSeparator + resetColour;
        for (const QString& line : record.stackTrace.split(QLatin1Char('\n')))
            lines << colour + line + resetColour;
    }
    return lines.join(QLatin1Char('\n'));
}

void LogPrinter::printToConsole(const LogRecord& record)
{
    const QByteArray text = format(record).toUtf8();
    // The text goes in as an argument, not as the format string, so percent signs in a message
    // print literally.
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

}  // namespace oravel
