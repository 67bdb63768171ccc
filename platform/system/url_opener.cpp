#include "platform/system/url_opener.h"

#include <QDesktopServices>

namespace oravel {

bool UrlOpener::open(const QUrl& url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace oravel
