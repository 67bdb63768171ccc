/*
 * Paints a tinted SVG into a widget of fixed size, reading the theme's colour at each paint so
 * that a theme change needs only a repaint.
 */
#include "views/logo_mark.h"

#include "theme/theme.h"
#include "views/icons.h"

#include <QPainter>

namespace oravel {

LogoMark::LogoMark(int width, int height, QWidget* parent)
    : QWidget(parent)
{
    // The margin is added on both sides: 25 by 25 becomes 41 by 41.
    setFixedSize(width + 2 * margin, height + 2 * margin);
    setAccessibleName(QStringLiteral("Logo"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void LogoMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = rect().adjusted(margin, margin, -margin, -margin);
    painter.drawPixmap(box.topLeft(), Icons::tintedSvg(assetPath, Theme::tokens().primary, box.size(), devicePixelRatioF()));
}

}  // namespace oravel
