/*
 * Opens overlays on a host widget, keeps them in a list from oldest to newest and closes them. The
 * show functions take a layer from open(), set it up, present it and then report the changed cover
 * to accessibility. Explicit closes end in closeAt(), while forget() serves a layer destroyed
 * while open; both take the entry out of the list before telling anyone. The focus keeper has to
 * hear of a layer before it is shown and again once it is hidden.
 */
#include "views/overlay_stack.h"

#include "app/router.h"
#include "theme/display_preferences.h"
#include "views/accessible_overlay_host.h"
#include "views/overlay_focus_keeper.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace oravel {

namespace {

// Found by type among the stack's direct children, where the constructor puts it; the dereference
// depends on that child being there.
OverlayFocusKeeper& keeper(const OverlayStack* stack)
{
    return *stack->findChild<OverlayFocusKeeper*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

OverlayStack::OverlayStack(QWidget* host, Router* router)
    : QObject(host)
    , host_(host)
{
    setObjectName(QStringLiteral("OverlayStack"));
    host_->installEventFilter(this);
    AccessibleOverlayHost::attach(host_, this);
    new OverlayFocusKeeper(this);
    if (router)
        router->setOverlays(this);
    // A menu or dialog open while the text size changes takes its new size;
    // its layouts settle on the next turn, so it is placed again then too.
    connect(&DisplayPreferences::instance(), &DisplayPreferences::changed, this, [this] {
        layOutAll();
        QTimer::singleShot(0, this, &OverlayStack::layOutAll);
    });
}

void OverlayStack::layOutAll()
{
    for (const Entry& entry : std::as_const(entries_))
        if (entry.layer)
            entry.layer->layoutContent();
}

OverlayStack::~OverlayStack()
{
    // Whoever waits hears back; the layers go with the stack.
    for (const Entry& entry : std::exchange(entries_, {})) {
        // The list is already empty here, so a waiter resumed by complete() finds no entry left to
        // close a second time.
        if (entry.layer)
            entry.layer->deleteLater();
        entry.result->complete({});
    }
}

OverlayStack& OverlayStack::of(QWidget* context)
{
    // The nearest ancestor with a stack wins. The walk ends at the window, which becomes the owner
    // of a new stack, so the context must not be null.
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* stack = w->findChild<OverlayStack*>(QString(), Qt::FindDirectChildrenOnly))
            return *stack;
        if (w->isWindow())
            return *new OverlayStack(w);
    }
    Q_UNREACHABLE();
}

OverlayLayer* OverlayStack::open(OverlayLayer::Kind kind, QWidget* content)
{
    auto* layer = new OverlayLayer(kind, content, this);
    // Has to come before present(): showing the layer moves the focus, and the control that had it
    // would no longer be known.
    keeper(this).opening(layer);
    entries_.append({layer, layer->result_});
    return layer;
}

OverlayLayer* OverlayStack::showDrawer(QWidget* content, int width)
{
    OverlayLayer* layer = open(OverlayLayer::Kind::Drawer, content);
    // Set before presenting, so the slide starts from the right width.
    layer->setDrawerWidth(width);
    layer->present();
    AccessibleOverlayHost::coverChanged(host_);
    return layer;
}

OverlayLayer* OverlayStack::showBottomSheet(QWidget* content, int height)
{
    OverlayLayer* layer = open(OverlayLayer::Kind::BottomSheet, content);
    layer->setSheetHeight(height);
    layer->present();
    AccessibleOverlayHost::coverChanged(host_);
    return layer;
}

OverlayLayer* OverlayStack::showDialog(QWidget* content, bool dismissOnTapOutside)
{
    OverlayLayer* layer = open(OverlayLayer::Kind::Dialog, content);
    layer->setDismissOnTapOutside(dismissOnTapOutside);
    layer->present();
    AccessibleOverlayHost::coverChanged(host_);
    return layer;
}

OverlayLayer* OverlayStack::showMenu(QWidget* content, QWidget* anchor)
{
    OverlayLayer* layer = open(OverlayLayer::Kind::Menu, content);
    // A menu without a title of its own is read by the name of the control
    // that opened it ("Comment actions").
    if (layer->accessibleName().isEmpty() && anchor)
        layer->setAccessibleName(anchor->accessibleName());
    layer->setAnchor(anchor);
    layer->present();
    AccessibleOverlayHost::coverChanged(host_);
    return layer;
}

int OverlayStack::formSheetHeight() const
{
    // A host 600 high gives 520. At 80 or less the result is 0, which the layer takes as "use the
    // content's own height".
    return qMax(0, host_->height() - 80);
}

qsizetype OverlayStack::indexOf(const OverlayLayer* layer) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i].layer == layer)
            return i;
    return -1;
}

bool OverlayStack::close(OverlayLayer* layer, const QVariant& value)
{
    // Null is turned away first because indexOf() would match it with an entry whose layer is
    // gone.
    const qsizetype index = layer ? indexOf(layer) : -1;
    if (index < 0)
        return false;
    closeAt(index, value);
    return true;
}

void OverlayStack::closeAt(qsizetype index, const QVariant& value)
{
    // Taken out first, so receivers of the signals below see the overlay as closed and a nested
    // close() returns false.
    const Entry entry = entries_.takeAt(index);
    if (OverlayLayer* layer = entry.layer) {
        // Read before hide(), since a hidden layer loses the focus.
        const bool heldFocus = OverlayFocusKeeper::holdsFocus(layer);
        layer->hide();
        // Deferred because the call may come from the layer's own key or mouse handler, and the
        // signals below still use the layer.
        layer->deleteLater();
        if (heldFocus)
            keeper(this).returnFocus(layer);
        else
            keeper(this).forget(layer);
        emit layer->finished(value);
    }
    AccessibleOverlayHost::coverChanged(host_);
    emit closed(entry.layer, value);
    // Last: the waiter resumes at once and may open or close overlays.
    entry.result->complete(value);
}

bool OverlayStack::closeTop(const QVariant& value)
{
    return close(top(), value);
}

bool OverlayStack::dismiss(OverlayLayer* layer)
{
    if (!layer || !layer->dismissesOnTapOutside())
        return false;
    return close(layer);
}

bool OverlayStack::dismissTop()
{
    return dismiss(top());
}

bool OverlayStack::goBack(OverlayLayer* layer)
{
    if (!layer || !isOpen(layer))
        return false;
    QAbstractButton* safe = layer->safeButton();
    // Without a usable safe button this is an ordinary dismissal, which a modal overlay refuses.
    if (!safe || !safe->isVisible() || !safe->isEnabled())
        return dismiss(layer);
    safe->click();
    // The button's handlers decide whether the overlay closes, so the list is asked again.
    return !isOpen(layer);
}

bool OverlayStack::goBackTop()
{
    return goBack(top());
}

void OverlayStack::closeAll()
{
    // The size is read anew each round because a resumed waiter may open another overlay, which is
    // then closed too.
    while (!entries_.isEmpty())
        closeAt(entries_.size() - 1, {});
}

OverlayLayer* OverlayStack::top() const
{
    return entries_.isEmpty() ? nullptr : entries_.last().layer.data();
}

void OverlayStack::forget(OverlayLayer* layer)
{
    const qsizetype index = indexOf(layer);
    if (index < 0)
        return;
    const Entry entry = entries_.takeAt(index);
    keeper(this).forget(layer);
    // The layer is inside its destructor here, so receivers can use the pointer only to tell which
    // one it was.
    emit closed(layer, {});
    entry.result->complete({});
}

bool OverlayStack::eventFilter(QObject* watched, QEvent* event)
{
    // No layout manages the layers, so they follow the host's size through this filter; a change
    // of direction swaps the drawer's side and the menu's alignment.
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        layOutAll();
    return QObject::eventFilter(watched, event);
}

}  // namespace oravel
