#pragma once

#include <QString>
#include <QUrl>

namespace oravel {

// Addresses on the community site, whose address is configured at build time.
class CommunitySite {
public:
    // The site's page at a path ("/faq/").
    static QUrl page(const QString& path);
    // Where a post is read on the site, the address members share.
    static QUrl post(const QString& postId);
};

}  // namespace oravel
