/*
 * Paints the button from three pieces of state: the progress, the hover flag and the theme's
 * colours. The setters and event handlers store a value and ask for a repaint, and paintEvent()
 * works out the whole picture afresh. There is no timer here; whoever calls setProgress() drives
 * the animation.
 */
#include "side_drawer/drawer_close_button.h"

#include "platform/l10n/localization.h"
#include "theme/theme.h"

#include <QPainter>

#include <cmath>

namespace oravel {

namespace {

constexpr qreal glyph = 24.0;     // the icon's box, centred in the button
constexpr qreal lineLength = 18.0;
constexpr qreal lineGap = 6.0;    // between the three lines at rest
constexpr qreal stroke = 2.0;

}  // namespace

DrawerCloseButton::DrawerCloseButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("drawerCloseButton"));
    setAccessibleName(i18n("controls.closeDrawer"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    // Colours are read while painting, so a repaint is enough to follow the theme.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void DrawerCloseButton::setProgress(qreal progress)
{
    // A value outside the range, such as 1.1, is held at 1.0, which keeps the middle line's
    // opacity from going below zero.
    progress_ = qBound(0.0, progress, 1.0);
    update();
}

void DrawerCloseButton::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void DrawerCloseButton::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

void DrawerCloseButton::paintEvent(QPaintEvent*)
{
    const ThemeTokens& t = Theme::tokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Keyboard focus shows the same disc as the pointer. Its radius is 24 * 0.75 = 18, so it is 36
    // across in a button of 48.
    if (hovered_ || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.highlight);
        painter.drawEllipse(centre, glyph * 0.75, glyph * 0.75);
    }
    QPen pen(t.topBarForeground, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const qreal p = progress_;
    // The outer lines slide to the middle while turning by 45 degrees each
    // way; the middle one fades out.
    const auto line = [&](qreal restOffset, qreal turnDegrees, qreal opacity) {
        painter.save();
        painter.setOpacity(opacity);
        // Moving comes before turning, so a line rotates about its own midpoint. At progress 0.5
        // the top line is 3 above the centre, turned by 22.5 degrees; at 1 both outer lines cross
        // on the centre.
        painter.translate(centre + QPointF(0, restOffset * (1.0 - p)));
        painter.rotate(turnDegrees * p);
        painter.drawLine(QPointF(-lineLength / 2, 0), QPointF(lineLength / 2, 0));
        painter.restore();
    };
    line(-lineGap, 45.0, 1.0);
    line(0.0, 0.0, 1.0 - p);
    line(lineGap, -45.0, 1.0);
}

}  // namespace oravel
