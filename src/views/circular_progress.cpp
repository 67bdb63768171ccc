/*
 * Draws a ring that shows either a known share of progress or a turning arc. A value_ of zero or
 * more is a share and stops the animation; a negative one means the amount is unknown, and the
 * animation then drives phase_ from 0 to 1 over and over. setValue and the show and hide events
 * together keep it running only while it is needed.
 */
#include "views/circular_progress.h"

#include "theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace oravel {

CircularProgress::CircularProgress(int diameter, QWidget* parent)
    : QWidget(parent)
    , diameter_(diameter)
    , spin_(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAccessibleName(QStringLiteral("progress"));
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update();
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void CircularProgress::setValue(double value)
{
    value_ = value;
    // A hidden indicator is not started here; showEvent does that once it appears.
    if (value_ >= 0)
        spin_->stop();
    else if (isVisible())
        spin_->start();
    update();
}

bool CircularProgress::isSpinning() const
{
    return spin_->state() == QAbstractAnimation::Running;
}

void CircularProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (value_ < 0)
        spin_->start();
}

void CircularProgress::hideEvent(QHideEvent* event)
{
    spin_->stop();  // no timer runs for an indicator nobody sees
    QWidget::hideEvent(event);
}

void CircularProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is a tenth of the diameter but at least 3 thick: 24 gives 3, 40 gives 4.
    const qreal stroke = qMax(3.0, diameter_ / 10.0);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    painter.setPen(QPen(Theme::tokens().highlight, stroke));
    painter.drawEllipse(box);
    QPen arc(Theme::tokens().primary, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    if (value_ >= 0) {
        // Qt counts arcs in sixteenths of a degree, with negative spans clockwise. A value of 0.25
        // gives -1440, a quarter turn clockwise from the top, or the other way in right-to-left
        // layouts. Values above 1 draw a full ring.
        const int span = int(-qBound(0.0, value_, 1.0) * 360 * 16) * (rtl ? -1 : 1);
        painter.drawArc(box, 90 * 16, span);
        return;
    }
    // The arc grows and shrinks while it turns.
    const int start = int((90 - phase_ * 720) * 16);
    // The span goes from 30 degrees at phase 0 to 270 at 0.5 and back to 30 at 1. The start moves
    // two whole turns meanwhile, so the loop restarts without a jump.
    const int span = int((30 + 240 * std::sin(phase_ * M_PI)) * 16);
    painter.drawArc(box, start, -span);
}

}  // namespace oravel
