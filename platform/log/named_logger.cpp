/*
 * Hands out loggers by name and passes their messages to one process-wide printer. A message goes
 * through wouldPrint(), which combines the build mode, the logger's own levels and the Qt category
 * rules, before a record is built. The registry's mutex guards the logger map, the build mode and
 * the printer, and it is not recursive, so code holding it must not call back into these
 * functions.
 */
#include "platform/log/named_logger.h"

#include "oravel/build_config.h"

#include <QHash>
#include <QMutex>

namespace oravel {

namespace {

struct LoggerRegistry {
    QMutex mutex;
    QHash<QString, NamedLogger*> loggers;  // never freed: loggers live as long as the process
    BuildMode mode = buildModeFromName(QString::fromLatin1(build_config::buildMode));
    std::function<void(const LogRecord&)> printer = &LogPrinter::printToConsole;
};

LoggerRegistry& registry()
{
    // Allocated once and never destroyed, so logging still works while other static objects are
    // being torn down at exit.
    static auto* instance = new LoggerRegistry;
    return *instance;
}

QtMsgType qtTypeFor(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return QtDebugMsg;
    case LogLevel::Info: return QtInfoMsg;
    case LogLevel::Warning: return QtWarningMsg;
    case LogLevel::Error: return QtCriticalMsg;
    }
    return QtInfoMsg;
}

}  // namespace

// QLoggingCategory keeps the name pointer without copying the text, so categoryName_ must be
// declared before category_ and stay unchanged afterwards.
NamedLogger::NamedLogger(const QString& name, LogLevel defaultLevel)
    : name_(name)
    , defaultLevel_(defaultLevel)
    , categoryName_(name.toUtf8())
    , category_(std::make_unique<QLoggingCategory>(categoryName_.constData(), QtDebugMsg))
{
}

NamedLogger& NamedLogger::get(const QString& name)
{
    auto& reg = registry();
    // Held across both the search and the insert, so two threads asking for a new name get the
    // same logger.
    QMutexLocker lock(&reg.mutex);
    auto it = reg.loggers.find(name);
    if (it != reg.loggers.end())
        return **it;
    // The default level is what log(message) uses when no level is given; it does not filter out
    // lower levels.
    const bool verbose = name == QLatin1String("Main") || name == QLatin1String("App");
    auto* logger = new NamedLogger(name, verbose ? LogLevel::Debug : LogLevel::Info);
    reg.loggers.insert(name, logger);
    return *logger;
}

bool NamedLogger::wouldPrint(LogLevel level) const
{
    return enabledBuildModes_.contains(buildMode()) && enabledLevels_.contains(level)
        && category_->isEnabled(qtTypeFor(level));
}

void NamedLogger::log(const QString& message)
{
    log(defaultLevel_, message);
}

void NamedLogger::log(LogLevel level, const QString& message, const QString& stackTrace)
{
    if (!wouldPrint(level))
        return;
    std::function<void(const LogRecord&)> printer;
    {
        // The printer is copied under the lock and called after its release, so a printer may
        // itself log or replace the printer without deadlocking.
        QMutexLocker lock(&registry().mutex);
        printer = registry().printer;
    }
    try {
        printer(LogRecord{name_, level, message, stackTrace});
    } catch (...) {
        // Logging never fails its caller.
    }
}

void NamedLogger::setBuildMode(BuildMode mode)
{
    QMutexLocker lock(&registry().mutex);
    registry().mode = mode;
}

BuildMode NamedLogger::buildMode()
{
    QMutexLocker lock(&registry().mutex);
    return registry().mode;
}

void NamedLogger::setPrinter(std::function<void(const LogRecord&)> printer)
{
    QMutexLocker lock(&registry().mutex);
    // A thread that has already copied the previous printer may still call it after this returns.
    registry().printer = std::move(printer);
}

void NamedLogger::resetPrinter()
{
    setPrinter(&LogPrinter::printToConsole);
}

}  // namespace oravel
