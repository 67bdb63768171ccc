#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace oravel {

// The Material icons bundled under ":/icons", drawn in any colour: the SVG's
// own colours are replaced by the one given (icons are single-colour shapes).
class Icons {
public:
    static QString path(const QString& name);
    static bool exists(const QString& name);
    static QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 2.0);
    static QIcon icon(const QString& name, const QColor& color, int size = 24);
    // Icons that point the way text runs (arrows, send) turned for
    // right-to-left layouts.
    static QPixmap directed(const QPixmap& pixmap, Qt::LayoutDirection direction);
    // A copy of an icon's SVG filled with one colour, written once per colour
    // to a folder that lives as long as the process; for style sheets, which
    // take images by file name.
    static QString tintedFile(const QString& name, const QColor& color);
    // Any SVG file drawn in one colour, scaled to fit the size.
    static QPixmap tintedSvg(const QString& file, const QColor& color, QSize size, qreal devicePixelRatio = 2.0);
};

}  // namespace oravel
