/*
 * Limits the accessible children of a host widget to what the open overlays leave reachable.
 * attach stores the stack in a dynamic property of the host, and the factory reads it back when Qt
 * asks for an interface. The three child queries share reachable(), which works out the list
 * afresh on each call, so count, index and child agree as long as the stack does not change
 * between them. coverChanged is the signal for readers to ask again.
 */
#include "views/accessible_overlay_host.h"

#include "views/overlay_layer.h"
#include "views/overlay_stack.h"


namespace oravel {

namespace {

constexpr char stackProperty[] = "_oravel_overlayStack";

QAccessibleInterface* overlayHostInterface(const QString&, QObject* object)
{
    auto* host = qobject_cast<QWidget*>(object);
    if (!host)
        return nullptr;
    const auto* stack = qvariant_cast<QObject*>(host->property(stackProperty));
    const auto* overlays = qobject_cast<const OverlayStack*>(stack);
    // Returning null leaves the object to the other factories, so widgets without a stack keep
    // their usual interface.
    return overlays ? new AccessibleOverlayHost(host, overlays) : nullptr;
}

}  // namespace

AccessibleOverlayHost::AccessibleOverlayHost(QWidget* host, const OverlayStack* overlays)
    : QAccessibleWidget(host)
    , overlays_(overlays)
{
}

void AccessibleOverlayHost::attach(QWidget* host, const OverlayStack* overlays)
{
    // A static local is initialised once, so the factory is installed on the first attach and not
    // again for further hosts.
    static const bool installed = (QAccessible::installFactory(overlayHostInterface), true);
    Q_UNUSED(installed);
    host->setProperty(stackProperty, QVariant::fromValue(static_cast<QObject*>(const_cast<OverlayStack*>(overlays))));
    // An interface made before the stack existed would not know it.
    if (QAccessible::isActive()) {
        QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(host);
        if (existing && !dynamic_cast<AccessibleOverlayHost*>(existing))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

void AccessibleOverlayHost::coverChanged(QWidget* host)
{
    if (!QAccessible::isActive())
        return;
    // A reorder event tells the reader that its list of children is out of date; the new list is
    // computed when it next asks.
    QAccessibleEvent reorder(host, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

QList<QWidget*> AccessibleOverlayHost::reachable() const
{
    // Children in stacking order, the way Qt lists a widget's children.
    QList<QWidget*> widgets;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // A child that is a window of its own is not part of this window's content.
        if (!child || child->isWindow())
            continue;
        // A closed overlay lingers until it is deleted; it is gone for readers.
        const auto* layer = qobject_cast<const OverlayLayer*>(child);
        if (layer && !(overlays_ && overlays_->isOpen(layer)))
            continue;
        widgets.append(child);
    }
    const OverlayLayer* top = overlays_ ? overlays_->top() : nullptr;
    const qsizetype cover = top ? widgets.indexOf(const_cast<OverlayLayer*>(top)) : -1;
    // With pages, drawer, dialog and message bar in stacking order and the dialog on top, cover is
    // 2 and the dialog and message bar remain. With no overlay open, or a top one that is not
    // among the children, cover is -1 and the whole list is returned; at 0 nothing lies below to
    // cut off.
    return cover > 0 ? widgets.mid(cover) : widgets;
}

int AccessibleOverlayHost::childCount() const
{
    return int(reachable().size());
}

QAccessibleInterface* AccessibleOverlayHost::child(int index) const
{
    const QList<QWidget*> widgets = reachable();
    if (index < 0 || index >= widgets.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(widgets.at(index));
}

int AccessibleOverlayHost::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // An interface without a widget behind it gives null here and is reported as no child.
    auto* object = qobject_cast<QWidget*>(child->object());
    return object ? int(reachable().indexOf(object)) : -1;
}

}  // namespace oravel
