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

    // Opens through the registered opener (what tests observe), or a plain
    // one when none is registered; whether it opened is not checked.
    static void openWithRegistered(const QUrl& url);
};

}  // namespace oravel
