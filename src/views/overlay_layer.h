#pragma once

#include "app/pending_result.h"
#include "app/router.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVariantAnimation;

namespace oravel {

// One overlay above the pages of a window: a shade (scrim) over the window and
// a content panel placed by kind: a drawer sliding in from the leading edge,
// a bottom sheet, a centred dialog or a menu under its anchor. Closing it
// (a tap outside where allowed, Escape, finish(), or the router's pop)
// completes result() with the value it was closed with.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Drawer, BottomSheet, Dialog, Menu };

    OverlayLayer(Kind kind, QWidget* content, QWidget* host);
    ~OverlayLayer() override;

    Kind kind() const { return kind_; }
    QWidget* content() const { return content_; }

    void setDismissOnTapOutside(bool dismiss) { dismissOnTapOutside_ = dismiss; }
    bool dismissesOnTapOutside() const { return dismissOnTapOutside_; }
    void setSheetHeight(int height);
    void setDrawerWidth(int width);
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }

    // Closes the overlay with a value: through the router when it tracks it,
    // directly otherwise.
    void finish(const QVariant& value = {});
    // Closed, or closing and waiting for the router to hand over its value.
    bool isFinished() const { return closed_ || finished_; }
    QVariant value() const { return value_; }
    // Completes when the overlay has closed, with its value.
    QCoro::Task<QVariant> result();

    // Lets the router close the overlay through pop; the layer then hears its
    // value from the router.
    void trackWith(Router* router);
    // Called when the router completed the overlay.
    void markFinished(const QVariant& value);
    void layoutContent();
    // The content panel's place when fully shown.
    QRect contentGeometry() const;

signals:
    void finished(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void animateIn();

    Kind kind_;
    QPointer<QWidget> content_;
    QPointer<QWidget> anchor_;
    bool dismissOnTapOutside_ = true;
    bool finished_ = false;
    bool closed_ = false;
    // Delivers the value to result()'s awaiters; it outlives the layer, since
    // awaiters resume on a later turn of the event loop.
    QPointer<PendingResult> done_;
    int sheetHeight_ = 0;
    int drawerWidth_ = 304;
    qreal shown_ = 1.0;  // 0 = off screen, 1 = in place (slide-in progress)
    QVariant value_;
    QVariantAnimation* slide_ = nullptr;
    QPointer<Router> router_;
};

}  // namespace oravel
