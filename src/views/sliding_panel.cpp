/*
 * Keeps a panel on the bottom edge of its page, its height worked out from position_, a fraction
 * between collapsed and open. Drags and animation steps both go through setPosition(), which
 * stores the fraction and calls place() for the geometry. A press in the header area starts a
 * drag, and the release either settles at the nearest stop or, after a tap, toggles. Page resizes,
 * layout requests and a new open height call place() too, so the pixels change while the fraction
 * stays.
 */
#include "views/sliding_panel.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace oravel {

namespace {
constexpr int dragThreshold = 6;  // pixels a press may move and still count as a tap
}

SlidingPanel::SlidingPanel(QWidget* page, int collapsedHeight, int openHeight)
    : QWidget(page)
    , collapsed_(collapsedHeight)
    , open_(openHeight)
    , handle_(new QWidget(this))
    , column_(new QVBoxLayout(this))
    , animation_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("SlidingPanel"));
    setSurfaceRole(this, SurfaceRole::Sheet);
    setAttribute(Qt::WA_StyledBackground);
    setSurfaceRole(handle_, SurfaceRole::PanelHandle);
    handle_->setAttribute(Qt::WA_StyledBackground);
    handle_->setFixedSize(36, 4);
    column_->setContentsMargins(0, 8, 0, 0);
    column_->setSpacing(6);
    column_->addWidget(handle_, 0, Qt::AlignHCenter);
    animation_->setDuration(animationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPosition(v.toDouble()); });
    // eventFilter() sees the page's resizes through this; without it the panel would keep its old
    // width and bottom edge.
    page->installEventFilter(this);
    setCursor(Qt::ArrowCursor);
    place();
}

void SlidingPanel::setHeader(QWidget* header)
{
    header_ = header;
    header_->setParent(this);
    header_->installEventFilter(this);
    column_->insertWidget(1, header_);
}

void SlidingPanel::setBody(QWidget* body)
{
    body_ = body;
    body_->setParent(this);
    column_->addWidget(body_, 1);
}

int SlidingPanel::openHeight() const
{
    // Clamped to the page first and to the collapsed height second, so on a page shorter than the
    // collapsed panel the collapsed height wins.
    const int open = parentWidget() ? qMin(open_, parentWidget()->height()) : open_;
    return qMax(open, collapsedHeight());
}

void SlidingPanel::setOpenHeight(int height)
{
    open_ = height;
    place();
}

int SlidingPanel::collapsedHeight() const
{
    return qMax(collapsed_, minimumSizeHint().height());
}

int SlidingPanel::currentHeight() const
{
    const int collapsed = collapsedHeight();
    // With 100 collapsed, 500 open and position 0.6 this gives 100 + 240 = 340 pixels.
    return collapsed + int(std::lround(position_ * (openHeight() - collapsed)));
}

void SlidingPanel::setPosition(double position)
{
    position = qBound(0.0, position, 1.0);
    // qFuzzyCompare() is unreliable against zero, so both sides are moved up by one.
    if (qFuzzyCompare(position + 1, position_ + 1))
        return;
    position_ = position;
    // Placed before the signal goes out, so that listeners read the new geometry.
    place();
    emit positionChanged(position_);
}

void SlidingPanel::animateTo(double position)
{
    animation_->stop();
    animation_->setStartValue(position_);
    animation_->setEndValue(qBound(0.0, position, 1.0));
    animation_->setDuration(DisplayPreferences::animationMs(animationMs));
    animation_->start();
}

bool SlidingPanel::isAnimating() const
{
    return animation_->state() == QAbstractAnimation::Running;
}

double SlidingPanel::nearestStop(double position)
{
    double best = 0;
    // 0.7 lies 0.1 from 0.6 and 0.3 from 1, so it settles at 0.6; 0.85 goes to 1. A tie keeps the
    // lower stop.
    for (double stop : {0.0, snapPoint, 1.0})
        if (std::abs(position - stop) < std::abs(position - best))
            best = stop;
    return best;
}

void SlidingPanel::place()
{
    QWidget* page = parentWidget();
    if (!page)
        return;
    const int h = currentHeight();
    setGeometry(0, page->height() - h, page->width(), h);
    raise();
}

bool SlidingPanel::inDragArea(const QPoint& pos) const
{
    const int headerBottom = header_ ? header_->geometry().bottom() : handle_->geometry().bottom() + 8;
    return pos.y() <= headerBottom;
}

// What the body needs may change (a field grows with its text); the panel
// follows at once.
bool SlidingPanel::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

bool SlidingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // Presses on the header drag the panel as well.
    if (watched == header_) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The mouse handlers expect panel coordinates, while the header reports its own.
            QMouseEvent mapped(type, header_->mapTo(this, mouse->position().toPoint()), mouse->globalPosition(), mouse->button(),
                               mouse->buttons(), mouse->modifiers());
            if (type == QEvent::MouseButtonPress)
                mousePressEvent(&mapped);
            else if (type == QEvent::MouseMove)
                mouseMoveEvent(&mapped);
            else
                mouseReleaseEvent(&mapped);
            // An accepted event stops here; an ignored one, such as a move with no press, still
            // reaches the header.
            return mapped.isAccepted();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SlidingPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !inDragArea(event->position().toPoint())) {
        event->ignore();
        return;
    }
    pressed_ = true;
    dragged_ = false;
    // Kept in page coordinates: the panel's top edge moves with the pointer during a drag, so
    // distances measured from it would be wrong.
    pressPos_ = mapToParent(event->position().toPoint());
    pressPosition_ = position_;
    // A running animation would keep overwriting the position being dragged.
    animation_->stop();
    event->accept();
}

void SlidingPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    const int dy = pressPos_.y() - mapToParent(event->position().toPoint()).y();
    if (std::abs(dy) >= dragThreshold)
        dragged_ = true;
    // With a 400-pixel range, 100 pixels upward add 0.25 to the position held at the press. Equal
    // heights leave no range and would divide by zero.
    if (dragged_ && openHeight() > collapsedHeight())
        setPosition(pressPosition_ + double(dy) / (openHeight() - collapsedHeight()));
    event->accept();
}

void SlidingPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    // A press that never got 6 pixels away is a tap. The snap point, 0.6, counts as open, so a tap
    // there collapses the panel.
    if (dragged_)
        animateTo(nearestStop(position_));
    else
        animateTo(position_ < 0.5 ? 1.0 : 0.0);  // a tap opens a collapsed panel and closes an open one
    event->accept();
}

}  // namespace oravel
