#include "views/icons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace oravel {

QString Icons::path(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

bool Icons::exists(const QString& name)
{
    return !name.isEmpty() && QFile::exists(path(name));
}

QPixmap Icons::tintedSvg(const QString& file, const QColor& color, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the picture's proportions, centred in the box.
    QSizeF box = renderer.defaultSize();
    box.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target((size.width() - box.width()) / 2, (size.height() - box.height()) / 2, box.width(), box.height());
    renderer.render(&painter, target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    return pixmap;
}

QPixmap Icons::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    return tintedSvg(path(name), color, QSize(size, size), devicePixelRatio);
}

QIcon Icons::icon(const QString& name, const QColor& color, int size)
{
    QIcon icon;
    icon.addPixmap(pixmap(name, color, size), QIcon::Normal);
    QColor faded = color;
    faded.setAlpha(110);
    icon.addPixmap(pixmap(name, faded, size), QIcon::Disabled);
    return icon;
}

}  // namespace oravel
