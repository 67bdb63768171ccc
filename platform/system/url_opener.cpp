/*
 * Passes a URL to the desktop's handler, through the registered opener where there is one.
 */
#include "platform/system/url_opener.h"

#include "platform/system/plugin_registry.h"

#include <QDesktopServices>

namespace oravel {

bool UrlOpener::open(const QUrl& url) const
{
    // Text like "docs/a" parses as a valid relative URL, so the scheme is tested too.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

void UrlOpener::openWithRegistered(const QUrl& url)
{
    if (const UrlOpener* opener = PluginRegistry::global().find<UrlOpener>())
        opener->open(url);
    else
        UrlOpener().open(url);
}

}  // namespace oravel
