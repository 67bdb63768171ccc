/*
 * Covers its host with a scrim, places a content panel on it by kind, and turns taps and back keys
 * into requests to the stack. contentGeometry() gives the resting place; layoutContent() shifts it
 * by the slide progress in shown_ and applies it. The layer does not close itself: finish(), a tap
 * outside and a back key go to the stack, which hides it and completes its result.
 */
#include "views/overlay_layer.h"

#include "app/navigator.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "views/accessible_role.h"
#include "views/overlay_stack.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace oravel {

namespace {
constexpr int slideMs = 200;
constexpr int edgeGap = 24;  // keeps dialogs and menus off the window's edges
}  // namespace

OverlayLayer::OverlayLayer(Kind kind, QWidget* content, OverlayStack* stack)
    : QWidget(stack->host())
    , kind_(kind)
    , content_(content)
    , stack_(stack)
{
    setObjectName(QStringLiteral("OverlayLayer"));
    setFocusPolicy(Qt::StrongFocus);
    content_->setParent(this);
    content_->setAttribute(Qt::WA_StyledBackground);
    // Indexed by Kind, as is accessibleRoles below, so both must keep the order of the enum.
    static constexpr SurfaceRole roles[] = {SurfaceRole::Drawer, SurfaceRole::Sheet, SurfaceRole::Dialog, SurfaceRole::Menu};
    if (!surfaceRoleOf(content_))
        setSurfaceRole(content_, roles[int(kind)]);
    // Assistive technology reads it as what it is, by its content's name
    // (a dialog's headline).
    static constexpr QAccessible::Role accessibleRoles[] = {QAccessible::Pane, QAccessible::Dialog, QAccessible::Dialog,
                                                            QAccessible::PopupMenu};
    AccessibleRole::set(this, accessibleRoles[int(kind)]);
    setAccessibleName(content_->accessibleName());
    setGeometry(parentWidget()->rect());
}

OverlayLayer::~OverlayLayer()
{
    // A layer destroyed while open must leave the stack's list so that its waiter is answered.
    // After a normal close the entry is already gone and this does nothing.
    if (stack_)
        stack_->forget(this);
}

void OverlayLayer::present()
{
    setGeometry(parentWidget()->rect());
    // Runs showEvent(), which may start the slide with shown_ at 0, so the layout below already
    // places a sliding panel off screen.
    show();
    raise();
    layoutContent();
}

void OverlayLayer::setSheetHeight(int height)
{
    sheetHeight_ = height;
    layoutContent();
}

void OverlayLayer::setDrawerWidth(int width)
{
    drawerWidth_ = width;
    layoutContent();
}

QRect OverlayLayer::contentGeometry() const
{
    const QRect area = rect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (kind_) {
    case Kind::Drawer: {
        // Keeps 56 pixels of the page beside the drawer: a window 320 wide cuts the default 304 to
        // 264.
        const int w = qMin(drawerWidth_, area.width() - 56);
        return QRect(rtl ? area.right() - w + 1 : 0, 0, w, area.height());
    }
    case Kind::BottomSheet: {
        // A height of 0 or less means the content's own hint; both are capped at the window's
        // height.
        const int h = qBound(0, sheetHeight_ > 0 ? sheetHeight_ : content_->sizeHint().height(), area.height());
        const int w = qMin(area.width(), 720);
        return QRect((area.width() - w) / 2, area.height() - h, w, h);
    }
    case Kind::Dialog: {
        // A narrow window gives up the preferred least width before the edges.
        const int widest = qMax(0, qMin(560, area.width() - 2 * edgeGap));
        // In a window 300 wide, widest is 252 and the lower bound drops from 280 to 252, so qBound
        // never gets a minimum above its maximum.
        const int w = qBound(qMin(280, widest), content_->sizeHint().width(), widest);
        const int h = qMin(content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height(),
                           area.height() - 2 * edgeGap);
        return QRect((area.width() - w) / 2, (area.height() - h) / 2, w, h);
    }
    case Kind::Menu: {
        const QSize wanted = content_->sizeHint().expandedTo(content_->minimumSize()).expandedTo(content_->minimumSizeHint());
        const QSize size = wanted.boundedTo(area.size() - QSize(16, 16));
        QPoint at(area.width() - size.width() - 8, 8);
        if (anchor_) {
            // Under the anchor, lined up with its trailing edge.
            const QRect a(anchor_->mapTo(parentWidget(), QPoint(0, 0)), anchor_->size());
            // QRect::right() is the last pixel inside, hence the 1: an anchor spanning 500 to 539
            // puts a menu 200 wide at 340, and both end at 539.
            at = QPoint(rtl ? a.left() : a.right() - size.width() + 1, a.bottom() + 1);
        }
        at.setX(qBound(8, at.x(), area.width() - size.width() - 8));
        // Near the lower edge this moves the menu up, even over its anchor, to keep it whole
        // inside the window.
        at.setY(qBound(8, at.y(), area.height() - size.height() - 8));
        return QRect(at, size);
    }
    }
    return {};
}

void OverlayLayer::layoutContent()
{
    if (!content_)
        return;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    QRect place = contentGeometry();
    // With shown_ at 0.25, a drawer 304 wide is still shifted 228 pixels towards its leading edge.
    const qreal hidden = 1.0 - shown_;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (kind_ == Kind::Drawer)
        place.translate(int((rtl ? 1 : -1) * hidden * place.width()), 0);
    else if (kind_ == Kind::BottomSheet)
        place.translate(0, int(hidden * place.height()));
    content_->setGeometry(place);
    update();
}

void OverlayLayer::animateIn()
{
    // When nothing slides, shown_ stays at its initial 1, which means fully in place.
    if ((kind_ != Kind::Drawer && kind_ != Kind::BottomSheet) || DisplayPreferences::motionReduced()) {
        layoutContent();
        return;
    }
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(slideMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toReal();
        layoutContent();
    });
    shown_ = 0.0;
    layoutContent();
    slide_->start(QAbstractAnimation::DeleteWhenStopped);
}

void OverlayLayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once a slide has been started slide_ stays set, so a later show event does not replay it.
    if (!slide_ && !isFinished())
        animateIn();
    if (safeButton_)
        safeButton_->setFocus(Qt::OtherFocusReason);
    else
        setFocus();
}

void OverlayLayer::setSafeButton(QAbstractButton* button)
{
    safeButton_ = button;
    // The stack shows a layer before handing it to the caller, so a button named after that takes
    // the focus here instead of in showEvent().
    if (button && isVisible())
        button->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* OverlayLayer::safeButton() const
{
    return safeButton_;
}

void OverlayLayer::paintEvent(QPaintEvent*)
{
    if (kind_ == Kind::Menu)
        return;  // menus float without shading the page
    QPainter painter(this);
    QColor scrim = Theme::tokens().scrim;
    // The shade fades in with the slide: an alpha of 0.4 is drawn as 0.2 when shown_ is 0.5.
    scrim.setAlphaF(scrim.alphaF() * float(shown_));
    painter.fillRect(rect(), scrim);
}

void OverlayLayer::mousePressEvent(QMouseEvent* event)
{
    if (content_ && content_->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    // Accepted even when the stack refuses to dismiss, so the tap does not travel on to the host.
    event->accept();
    if (stack_)
        stack_->dismiss(this);
}

void OverlayLayer::keyPressEvent(QKeyEvent* event)
{
    // Going back closes a dismissible overlay or answers a confirmation
    // safely; any other modal one keeps the key, so it never reaches the
    // page beneath.
    if (Navigator::isBackKey(event)) {
        event->accept();
        if (stack_)
            stack_->goBack(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayLayer::finish(const QVariant& value)
{
    // The stack ignores a layer that is no longer open, so a second call does not replace the
    // first value.
    if (stack_)
        stack_->close(this, value);
}

}  // namespace oravel
