#pragma once

#include <QObject>
#include <QString>

namespace oravel {

// The app's name, version and build number, as fixed by the build.
class PackageInfo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString appName() const;
    QString version() const;
    QString buildNumber() const;
};

}  // namespace oravel
