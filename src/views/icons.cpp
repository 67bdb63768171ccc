/*
 * Turns single-colour SVG icons into pixmaps, QIcons or recoloured SVG files. Pixmaps are drawn by
 * tintedSvg(), which renders the shape and then floods it with the colour; pixmap() puts the
 * shared QPixmapCache in front of it, and icon() builds on pixmap(). tintedFile() works
 * separately, editing the SVG text and remembering the files it wrote.
 */
#include "views/icons.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QTransform>

namespace oravel {

QString Icons::path(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

bool Icons::exists(const QString& name)
{
    return !name.isEmpty() && QFile::exists(path(name));
}

QString Icons::tintedFile(const QString& name, const QColor& color)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> written;
    // The colour without its "#" keeps the key usable as a file name: "send" in opaque red gives
    // "send-ffff0000".
    const QString key = name + QLatin1Char('-') + color.name(QColor::HexArgb).mid(1);
    if (auto it = written.constFind(key); it != written.constEnd())
        return *it;
    QFile source(path(name));
    // On failure the result is an empty string and nothing is remembered, so the next call tries
    // again.
    if (!folder.isValid() || !source.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = source.readAll();
    // The bundled icons draw with the default fill; give the root a fill instead.
    svg.replace("<svg ", "<svg fill=\"" + color.name(QColor::HexRgb).toLatin1() + "\" ");
    const QString target = QDir(folder.path()).filePath(key + QStringLiteral(".svg"));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size())
        return {};
    // Recorded only after the full content was accepted for writing, so a short write is not
    // handed out later.
    written.insert(key, target);
    return target;
}

QPixmap Icons::tintedSvg(const QString& file, const QColor& color, QSize size, qreal devicePixelRatio)
{
    // The size is in logical pixels: 24 x 24 at ratio 2 allocates 48 x 48, while the painter below
    // still works in 24 x 24.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    // A missing or broken file yields a transparent pixmap of the requested size, not a null one.
    if (!renderer.isValid())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the picture's proportions, centred in the box.
    QSizeF box = renderer.defaultSize();
    // A 48 x 24 picture in a 24 x 24 box becomes 24 x 12, and the target below starts at (0, 6).
    box.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target((size.width() - box.width()) / 2, (size.height() - box.height()) / 2, box.width(), box.height());
    renderer.render(&painter, target);
    // SourceIn keeps the alpha of what is already drawn and takes the colour from the fill, so
    // smooth edges survive and the area around the shape stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    return pixmap;
}

QPixmap Icons::directed(const QPixmap& pixmap, Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? pixmap.transformed(QTransform().scale(-1, 1)) : pixmap;
}

QPixmap Icons::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    // Controls ask for their icon at every paint; the bundled pictures never
    // change, so each is drawn once per colour, size and pixel ratio.
    const QString key = QStringLiteral("oravel-icon:%1:%2:%3:%4").arg(name, color.name(QColor::HexArgb)).arg(size).arg(devicePixelRatio);
    QPixmap drawn;
    // The cache may drop entries when it is full; the icon is then simply drawn again.
    if (QPixmapCache::find(key, &drawn))
        return drawn;
    drawn = tintedSvg(path(name), color, QSize(size, size), devicePixelRatio);
    QPixmapCache::insert(key, drawn);
    return drawn;
}

QIcon Icons::icon(const QString& name, const QColor& color, int size)
{
    QIcon icon;
    icon.addPixmap(pixmap(name, color, size), QIcon::Normal);
    QColor faded = color;
    // The disabled look is the same colour at 110 of 255 alpha, about 43 percent.
    faded.setAlpha(110);
    icon.addPixmap(pixmap(name, faded, size), QIcon::Disabled);
    return icon;
}

}  // namespace oravel
