#include "views/overlay_layer.h"

#include "app/router.h"
#include "app/pending_result.h"
#include "helpers/fire_and_forget.h"
#include "theme/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <qcoro/qcorosignal.h>

namespace oravel {

namespace {
constexpr int slideMs = 200;
constexpr int edgeGap = 24;  // keeps dialogs and menus off the window's edges
}  // namespace

OverlayLayer::OverlayLayer(Kind kind, QWidget* content, QWidget* host)
    : QWidget(host)
    , kind_(kind)
    , content_(content)
    , done_(new PendingResult)
{
    setObjectName(QStringLiteral("OverlayLayer"));
    setFocusPolicy(Qt::StrongFocus);
    content_->setParent(this);
    content_->setAttribute(Qt::WA_StyledBackground);
    static const char* roles[] = {"drawer", "sheet", "dialog", "menu"};
    if (!content_->property("surfaceRole").isValid())
        content_->setProperty("surfaceRole", QString::fromLatin1(roles[int(kind)]));
    setGeometry(host->rect());
}

OverlayLayer::~OverlayLayer()
{
    // Whoever waits on result() always hears back; a tracked layer hears its
    // value from the router, after it is gone.
    if (!router_)
        markFinished(value_);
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
        const int w = qMin(drawerWidth_, area.width() - 56);
        return QRect(rtl ? area.right() - w + 1 : 0, 0, w, area.height());
    }
    case Kind::BottomSheet: {
        const int h = qBound(0, sheetHeight_ > 0 ? sheetHeight_ : content_->sizeHint().height(), area.height());
        const int w = qMin(area.width(), 720);
        return QRect((area.width() - w) / 2, area.height() - h, w, h);
    }
    case Kind::Dialog: {
        const int w = qBound(qMin(280, area.width() - edgeGap), content_->sizeHint().width(), qMin(560, area.width() - 2 * edgeGap));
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
            at = QPoint(rtl ? a.left() : a.right() - size.width() + 1, a.bottom() + 1);
        }
        at.setX(qBound(8, at.x(), area.width() - size.width() - 8));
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
    if (kind_ != Kind::Drawer && kind_ != Kind::BottomSheet) {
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
    if (!slide_ && !finished_)
        animateIn();
    setFocus();
}

void OverlayLayer::paintEvent(QPaintEvent*)
{
    if (kind_ == Kind::Menu)
        return;  // menus float without shading the page
    QPainter painter(this);
    QColor scrim = Theme::tokens().scrim;
    scrim.setAlphaF(scrim.alphaF() * float(shown_));
    painter.fillRect(rect(), scrim);
}

void OverlayLayer::mousePressEvent(QMouseEvent* event)
{
    if (content_ && content_->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    event->accept();
    if (dismissOnTapOutside_)
        finish();
}

void OverlayLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && dismissOnTapOutside_) {
        finish();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayLayer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden by the router's pop or by other means: the overlay is done. A
    // tracked overlay learns its value from the router.
    if (event->spontaneous() || isFinished())
        return;
    closed_ = true;
    if (!router_)
        markFinished(value_);
    deleteLater();
}

void OverlayLayer::finish(const QVariant& value)
{
    if (isFinished())
        return;
    value_ = value;
    if (done_)
        done_->setProperty("value", value);
    if (router_ && router_->topOverlay() == this) {
        router_->pop(value);  // hides the layer and completes the router's side
        return;
    }
    closed_ = true;
    hide();
    if (!router_)
        markFinished(value);
    deleteLater();
}

void OverlayLayer::markFinished(const QVariant& value)
{
    if (finished_)
        return;
    finished_ = true;
    if (value.isValid())
        value_ = value;
    emit finished(value_);
    if (done_) {
        done_->complete(value_);
        done_->deleteLater();
    }
}

namespace {
QCoro::Task<> followRouter(Router* router, QPointer<OverlayLayer> layer, QPointer<PendingResult> done)
{
    QVariant value = co_await router->present(layer);
    // A layer closed by its own finish() below the top keeps the value it chose.
    if (!value.isValid() && done)
        value = done->property("value");
    if (layer) {
        layer->markFinished(value);
    } else if (done) {
        done->complete(value);
        done->deleteLater();
    }
}
}  // namespace

void OverlayLayer::trackWith(Router* router)
{
    router_ = router;
    if (router)
        fireAndForget(this, followRouter(router, this, done_));
}

QCoro::Task<QVariant> OverlayLayer::result()
{
    if (finished_ || !done_)
        co_return QVariant(value_);  // a copy: this compiler moves members named in co_return
    const QVariant value = co_await qCoro(done_.data(), &PendingResult::completedWith);
    co_return value;
}

}  // namespace oravel
