#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace oravel::gallery {

// What the gallery was asked for on its command line.
struct GalleryOptions {
    QString theme = QStringLiteral("light");  // light, dark or system
    QString language = QStringLiteral("en");
    QString screenshot;                       // a PNG path: render, save and exit
    QString open;                             // an overlay to open at start: drawer, sheet, dialog, menu
    QSize size{1280, 900};

    // Parses the arguments; returns an error text for bad input.
    static QString parse(const QStringList& arguments, GalleryOptions& options);
};

}  // namespace oravel::gallery
