/*
 * Draws check boxes and radio buttons in the theme's colours and passes other primitives to the
 * wrapped style. drawPrimitive() picks the painter function, and both functions share edgeOf() for
 * the colour and squareIn() for the geometry. pixelMetric() reports the matching size, and
 * install() puts the style in place once for the application.
 */
#include "theme/indicator_style.h"

#include "theme/theme.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace oravel {

namespace {

constexpr qreal edgePx = 2;

// A partly checked box counts as marked: it is filled like a checked one and differs only in the
// sign drawn on it.
bool marked(const QStyleOption& option)
{
    return option.state.testAnyFlags(QStyle::State_On | QStyle::State_NoChange);
}

// Empty, the indicator is edged in its label's colour; checked, it takes the
// primary text colour, which reads on every surface. Disabled, both give way
// to the disabled colour.
QColor edgeOf(const QStyleOption& option, const ThemeTokens& t)
{
    if (!(option.state & QStyle::State_Enabled))
        return t.outline;
    return marked(option) ? t.primaryText : option.palette.color(QPalette::WindowText);
}

// A square centred in the option's rectangle, inset so a 2-pixel pen covers
// whole pixels along its edge.
QRectF squareIn(const QRect& rect)
{
    // A 20 by 18 rectangle at 0, 0 gives side 18 and a square at 1, 0. The inset makes it 16 wide
    // at 2, 1, and the pen reaches one pixel back out on each side.
    const int side = std::min(rect.width(), rect.height());
    const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    return QRectF(square).adjusted(edgePx / 2, edgePx / 2, -edgePx / 2, -edgePx / 2);
}

void drawCheckBox(const QStyleOption& option, QPainter* painter, const ThemeTokens& t)
{
    const QColor edge = edgeOf(option, t);
    const QRectF box = squareIn(option.rect);
    painter->setPen(QPen(edge, edgePx));
    // Filling with the edge colour makes border and inside one solid shape.
    painter->setBrush(marked(option) ? QBrush(edge) : QBrush(Qt::NoBrush));
    painter->drawRoundedRect(box, 2, 2);
    if (!marked(option))
        return;
    const bool enabled = option.state & QStyle::State_Enabled;
    // The sign lies on the filled box, so its colour is chosen against the fill: onPrimary over
    // the primary text colour, card over the disabled outline.
    painter->setPen(QPen(enabled ? t.onPrimary : t.card, edgePx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Maps fractions of the box to points, so the sign scales with it: in a 16-pixel box at 2, 1,
    // the fractions 0.25, 0.5 land on 6, 9.
    const auto at = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
    // Partly checked shows a level bar and returns before the tick.
    if (option.state & QStyle::State_NoChange) {
        painter->drawLine(at(0.25, 0.5), at(0.75, 0.5));
        return;
    }
    const QPointF tick[] = {at(0.22, 0.52), at(0.42, 0.72), at(0.78, 0.30)};
    painter->drawPolyline(tick, 3);
}

void drawRadioButton(const QStyleOption& option, QPainter* painter, const ThemeTokens& t)
{
    const QColor edge = edgeOf(option, t);
    const QRectF ring = squareIn(option.rect);
    painter->setPen(QPen(edge, edgePx));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    if (!marked(option))
        return;
    // Used as both radii, so the dot is half as wide as the ring: a 16-pixel ring gets a dot 8
    // pixels across.
    const qreal dot = ring.width() * 0.25;
    // The pen is dropped because its width would enlarge the dot.
    painter->setPen(Qt::NoPen);
    painter->setBrush(edge);
    painter->drawEllipse(ring.center(), dot, dot);
}

}  // namespace

void IndicatorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The painter belongs to the caller, so its pen, brush and hints are put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (element == PE_IndicatorCheckBox)
        drawCheckBox(*option, painter, Theme::tokens());
    else
        drawRadioButton(*option, painter, Theme::tokens());
    painter->restore();
}

int IndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Both kinds of indicator report the same square size, so layouts reserve equal room for them.
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorPx;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void IndicatorStyle::install()
{
    static bool installed = false;
    // A call made before the QApplication exists leaves the flag unset, so a later call can still
    // install the style. QApplication takes ownership of the style it is given.
    if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installed = true;
    // Without a base, the proxy wraps the style the platform would have chosen.
    QApplication::setStyle(new IndicatorStyle);
}

}  // namespace oravel
