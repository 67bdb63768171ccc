#include "views/overlay_stack.h"

#include "app/navigator_key.h"
#include "app/router.h"

#include <QEvent>
#include <QWidget>

namespace oravel {

OverlayStack::OverlayStack(QWidget* host, Router* router)
    : QObject(host)
    , host_(host)
    , router_(router)
{
    setObjectName(QStringLiteral("OverlayStack"));
    host_->installEventFilter(this);
}

OverlayStack& OverlayStack::of(QWidget* context)
{
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* stack = w->findChild<OverlayStack*>(QString(), Qt::FindDirectChildrenOnly))
            return *stack;
        if (w->isWindow())
            return *new OverlayStack(w, NavigatorKey::root().router());
    }
    Q_UNREACHABLE();
}

OverlayLayer* OverlayStack::open(OverlayLayer* layer)
{
    layer->setGeometry(host_->rect());
    layer->show();
    layer->raise();
    layer->layoutContent();
    layer->trackWith(router_);
    return layer;
}

OverlayLayer* OverlayStack::showDrawer(QWidget* content, int width)
{
    auto* layer = new OverlayLayer(OverlayLayer::Kind::Drawer, content, host_);
    layer->setDrawerWidth(width);
    return open(layer);
}

OverlayLayer* OverlayStack::showBottomSheet(QWidget* content, int height)
{
    auto* layer = new OverlayLayer(OverlayLayer::Kind::BottomSheet, content, host_);
    layer->setSheetHeight(height);
    return open(layer);
}

OverlayLayer* OverlayStack::showDialog(QWidget* content, bool dismissOnTapOutside)
{
    auto* layer = new OverlayLayer(OverlayLayer::Kind::Dialog, content, host_);
    layer->setDismissOnTapOutside(dismissOnTapOutside);
    return open(layer);
}

OverlayLayer* OverlayStack::showMenu(QWidget* content, QWidget* anchor)
{
    auto* layer = new OverlayLayer(OverlayLayer::Kind::Menu, content, host_);
    layer->setAnchor(anchor);
    return open(layer);
}

int OverlayStack::formSheetHeight() const
{
    return qMax(0, host_->height() - 80);
}

OverlayLayer* OverlayStack::top() const
{
    OverlayLayer* last = nullptr;
    for (auto* layer : host_->findChildren<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
        if (!layer->isFinished())
            last = layer;
    return last;
}

int OverlayStack::count() const
{
    int n = 0;
    for (auto* layer : host_->findChildren<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
        n += layer->isFinished() ? 0 : 1;
    return n;
}

bool OverlayStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) {
        for (auto* layer : host_->findChildren<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
            layer->layoutContent();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace oravel
