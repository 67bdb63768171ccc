#pragma once

#include <QObject>
#include <QUrl>

namespace oravel {

// Opens addresses in the user's default application (browser, mail client).
// Tests observe it through QDesktopServices::setUrlHandler.
class UrlOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the address is not valid or no application took it.
    bool open(const QUrl& url) const;
};

}  // namespace oravel
