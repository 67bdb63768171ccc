#pragma once

#include "app/pending_result.h"
#include "views/overlay_layer.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace oravel {

class Router;

// The one owner of the overlays of a window (the drawer, bottom sheets,
// dialogs and menus): it keeps them in the order they opened, above the
// window's pages and covering the host as it resizes, and it alone closes
// them, each once, handing its result the value it closed with. Every way
// of closing one (its own finish(), a tap outside or Escape where the
// overlay allows it, the router's pop, go or push) comes here. Screens
// reach the stack of their window with of().
class OverlayStack : public QObject {
    Q_OBJECT
public:
    // With a router, the router's pop and back ask this stack first.
    explicit OverlayStack(QWidget* host, Router* router = nullptr);
    ~OverlayStack() override;

    // The stack of the window that holds `context` (created on its top-level
    // widget when none of its ancestors has one).
    static OverlayStack& of(QWidget* context);

    QWidget* host() const { return host_; }

    // Each opens an overlay and returns it; await layer->result() for the
    // value it closes with.
    OverlayLayer* showDrawer(QWidget* content, int width = 304);
    OverlayLayer* showBottomSheet(QWidget* content, int height);
    OverlayLayer* showDialog(QWidget* content, bool dismissOnTapOutside);
    OverlayLayer* showMenu(QWidget* content, QWidget* anchor);

    // The height of a bottom sheet that holds a form: the window less 80.
    int formSheetHeight() const;

    // Closes an open overlay with a value; false when it is not open here.
    bool close(OverlayLayer* layer, const QVariant& value = {});
    // Closes the top overlay; false when none is open.
    bool closeTop(const QVariant& value = {});
    // The reader asks the overlay to go (a tap outside, Escape): it closes
    // with nothing unless it is modal. True when it closed.
    bool dismiss(OverlayLayer* layer);
    bool dismissTop();
    // The reader goes back (Escape, Alt+Left): a confirmation is answered
    // with its safe button, any other overlay is dismissed. True when it
    // closed.
    bool goBack(OverlayLayer* layer);
    bool goBackTop();
    void closeAll();

    OverlayLayer* top() const;
    int count() const { return int(entries_.size()); }
    bool isOpen(const OverlayLayer* layer) const { return indexOf(layer) >= 0; }

signals:
    void closed(OverlayLayer* layer, const QVariant& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OverlayLayer;

    struct Entry {
        QPointer<OverlayLayer> layer;
        std::shared_ptr<PendingResult> result;
    };

    OverlayLayer* open(OverlayLayer::Kind kind, QWidget* content);
    qsizetype indexOf(const OverlayLayer* layer) const;
    void closeAt(qsizetype index, const QVariant& value);
    // A layer destroyed while open (its window went away) closes with nothing.
    void forget(OverlayLayer* layer);
    // Places every open overlay again for its content's size now.
    void layOutAll();

    QWidget* host_;
    QList<Entry> entries_;
};

}  // namespace oravel
