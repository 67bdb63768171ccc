#include "views/focus_ring.h"

#include "theme/theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace oravel {

namespace {

QPointer<FocusRing> ring;

// Follows focus changes for the whole application.
class FocusWatcher : public QObject {
public:
    std::function<void(QWidget*, Qt::FocusReason)> onFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            onFocus(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
};

bool showsRingFor(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

void FocusRing::install()
{
    static FocusWatcher* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new FocusWatcher;
    watcher->setParent(qApp);
    watcher->onFocus = &FocusRing::follow;
    qApp->installEventFilter(watcher);
}

FocusRing* FocusRing::current()
{
    return ring.data();
}

FocusRing::FocusRing(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void FocusRing::follow(QWidget* target, Qt::FocusReason reason)
{
    // Windows and the ring's own parent chain need no ring of their own;
    // neither do scrolling containers, whose content shows where focus is.
    QWidget* host = target->parentWidget();
    // A container that only holds the focus for its children (no focus
    // policy of its own) is no control. Buttons of an exclusive group drop
    // their Tab stop while another of them has the focus, so they count.
    const bool holder = target->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(target);
    if (!host || target->isWindow() || !showsRingFor(reason) || holder || qobject_cast<QAbstractScrollArea*>(target)) {
        if (ring)
            ring->release();
        return;
    }
    if (!ring)
        ring = new FocusRing(host);
    ring->surround(target);
}

void FocusRing::surround(QWidget* target)
{
    if (target_)
        target_->removeEventFilter(this);
    target_ = target;
    // The ring lies beside the control, over its siblings, so the control's
    // own size and layout never change with focus.
    if (parentWidget() != target->parentWidget())
        setParent(target->parentWidget());
    target->installEventFilter(this);
    place();
    show();
    raise();
}

void FocusRing::release()
{
    if (target_)
        target_->removeEventFilter(this);
    target_.clear();
    hide();
}

void FocusRing::place()
{
    if (target_)
        setGeometry(target_->geometry().adjusted(-outset, -outset, outset, outset));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Destroy:
            release();
            break;
        default:
            break;
        }
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    const ThemeTokens& t = Theme::tokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = t.focusRingWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 6, 6);
    painter.setPen(QPen(t.focusRing, t.focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

}  // namespace oravel
