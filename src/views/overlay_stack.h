#pragma once

#include "views/overlay_layer.h"

#include <QObject>
#include "app/router.h"

#include <QPointer>

class QWidget;

namespace oravel {

class Router;

// The overlays of one window (the drawer, bottom sheets, dialogs and menus),
// stacked above its pages and kept covering the host as it resizes. Each
// overlay is registered with the router so that pop closes it. Screens reach
// the stack of their window with of().
class OverlayStack : public QObject {
    Q_OBJECT
public:
    explicit OverlayStack(QWidget* host, Router* router = nullptr);

    // The stack of the window that holds `context` (created on its top-level
    // widget when none of its ancestors has one).
    static OverlayStack& of(QWidget* context);

    void setRouter(Router* router) { router_ = router; }
    QWidget* host() const { return host_; }

    // Each opens an overlay and returns it; await layer->result() for the
    // value it closes with.
    OverlayLayer* showDrawer(QWidget* content, int width = 304);
    OverlayLayer* showBottomSheet(QWidget* content, int height);
    OverlayLayer* showDialog(QWidget* content, bool dismissOnTapOutside);
    OverlayLayer* showMenu(QWidget* content, QWidget* anchor);

    // The height of a bottom sheet that holds a form: the window less 80.
    int formSheetHeight() const;

    OverlayLayer* top() const;
    int count() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OverlayLayer* open(OverlayLayer* layer);

    QWidget* host_;
    QPointer<Router> router_;
};

}  // namespace oravel
