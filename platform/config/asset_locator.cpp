/*
 * Resolves asset paths against a root looked up afresh on each call, so a changed
 * ORAVEL_ASSETS_DIR counts from the next lookup.
 */
#include "platform/config/asset_locator.h"

#include <QCoreApplication>
#include <QDir>

namespace oravel {

QString AssetLocator::assetsDir()
{
    const QString fromEnvironment = qEnvironmentVariable("ORAVEL_ASSETS_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString AssetLocator::path(const QString& relative)
{
    // QDir::filePath returns an absolute argument unchanged, without the assets root.
    return QDir(assetsDir()).filePath(relative);
}

}  // namespace oravel
