/*
 * Finds out once per process whether animations should be held back. The environment variable is
 * checked first, then GNOME's setting through the gsettings tool; a missing tool or a timeout
 * means false.
 */
#include "platform/system/desktop_motion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace oravel {

namespace {

bool readReduced()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(QStringLiteral("ORAVEL_REDUCE_MOTION")) == QLatin1String("1"))
        return true;
    // The variable can list several names, such as "ubuntu:GNOME", hence the search for a part.
    if (!environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return false;
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return false;
    QProcess process;
    process.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                              QStringLiteral("enable-animations")});
    if (!process.waitForFinished(1000)) {
        // Killed and then waited for, so that the QProcess is not destroyed while its program
        // runs.
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.readAllStandardOutput().trimmed() == "false";
}

}  // namespace

bool DesktopMotion::reduced()
{
    static const bool reduced = readReduced();
    return reduced;
}

}  // namespace oravel
