/*
 * Builds site addresses by joining the configured base, stripped of trailing slashes, to a path
 * that begins with one.
 */
#include "constants/community_site.h"

#include "oravel/build_config.h"

namespace oravel {

QUrl CommunitySite::page(const QString& path)
{
    QString base = QString::fromUtf8(build_config::siteUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

QUrl CommunitySite::post(const QString& postId)
{
    // Encoding keeps an id within one path segment: "a/b" becomes "a%2Fb".
    return page(QStringLiteral("/post/") + QString::fromLatin1(QUrl::toPercentEncoding(postId)));
}

}  // namespace oravel
