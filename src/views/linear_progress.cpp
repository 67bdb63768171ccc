/*
 * Draws a progress bar from value_, or from the animated phase_ while the value is negative. The
 * animation runs only while the widget is shown and the amount unknown: setValue(), showEvent()
 * and hideEvent() start and stop it between them, and each step stores the phase and asks for a
 * repaint.
 */
#include "views/linear_progress.h"

#include "theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravel {

LinearProgress::LinearProgress(QWidget* parent)
    : QWidget(parent)
    , travel_(new QVariantAnimation(this))
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    travel_->setStartValue(0.0);
    travel_->setEndValue(1.0);
    travel_->setDuration(1500);
    // Loops without end until stopped.
    travel_->setLoopCount(-1);
    connect(travel_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update();
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void LinearProgress::setValue(double value)
{
    value_ = value;
    // An unknown value set while hidden starts nothing here; showEvent() does it later. Starting
    // an animation that already runs has no effect, so repeated negative values do not make the
    // bar jump back.
    if (value_ >= 0)
        travel_->stop();
    else if (isVisible())
        travel_->start();
    update();
}

void LinearProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (value_ < 0)
        travel_->start();
}

void LinearProgress::hideEvent(QHideEvent* event)
{
    travel_->stop();
    QWidget::hideEvent(event);
}

void LinearProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = height() / 2.0;
    painter.setBrush(Theme::tokens().highlight);
    painter.drawRoundedRect(rect(), r, r);
    qreal from = 0;
    qreal length = 0;
    if (value_ >= 0) {
        // Only the drawing is clamped: a value of 1.5 fills the track, but value() still returns
        // 1.5.
        length = qBound(0.0, value_, 1.0) * width();
    } else {
        length = width() * 0.35;
        // At width 200 the bar is 70 long and moves from -70 to 200. It is out of sight at both
        // ends, so the jump back at each loop does not show.
        from = -length + phase_ * (width() + length);
    }
    QRectF bar(from, 0, length, height());
    // Mirrors the bar: at width 200, a bar from 0 to 50 moves to start at 150.
    if (layoutDirection() == Qt::RightToLeft)
        bar.moveLeft(width() - bar.right());
    painter.setBrush(Theme::tokens().primary);
    painter.setClipRect(rect());
    painter.drawRoundedRect(bar, r, r);
}

}  // namespace oravel
