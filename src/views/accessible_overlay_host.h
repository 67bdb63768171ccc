#pragma once

#include <QAccessibleWidget>
#include <QPointer>

namespace oravel {

class OverlayStack;

// What assistive technology reaches in a window that holds overlays: while a
// dialog, sheet, menu or the drawer is open, only the top one and what is
// stacked above it (the message bars); the pages and overlays under it are
// out of reach, as they are out of reach of the pointer and the keyboard.
class AccessibleOverlayHost : public QAccessibleWidget {
public:
    AccessibleOverlayHost(QWidget* host, const OverlayStack* overlays);

    // Gives the stack's host this interface.
    static void attach(QWidget* host, const OverlayStack* overlays);
    // Tells readers the reachable children changed (an overlay opened or closed).
    static void coverChanged(QWidget* host);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> reachable() const;

    QPointer<const OverlayStack> overlays_;
};

}  // namespace oravel
