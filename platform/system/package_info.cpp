/*
 * Hands out the fixed application name and the version and build number compiled in from
 * build_config.
 */
#include "platform/system/package_info.h"

#include "oravel/build_config.h"

namespace oravel {

QString PackageInfo::appName() const
{
    return QStringLiteral("Oravel");
}

QString PackageInfo::version() const
{
    return QString::fromLatin1(build_config::version);
}

QString PackageInfo::buildNumber() const
{
    return QString::fromLatin1(build_config::buildNumber);
}

}  // namespace oravel
