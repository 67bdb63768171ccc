#pragma once

#include "app/pending_result.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QVariantAnimation;

namespace oravel {

class OverlayStack;

// One overlay above the pages of a window: a shade (scrim) over the window and
// a content panel placed by kind: a drawer sliding in from the leading edge,
// a bottom sheet, a centred dialog or a menu under its anchor. Its stack
// opens and closes it; a tap outside, Escape or Alt+Left ask the stack to
// dismiss it, which a modal overlay (dismissOnTapOutside off) refuses. A
// confirmation names its safe button: it holds the focus when the dialog
// opens, and Escape or Alt+Left press it even when a tap outside is refused.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Drawer, BottomSheet, Dialog, Menu };

    ~OverlayLayer() override;

    Kind kind() const { return kind_; }
    QWidget* content() const { return content_; }

    void setDismissOnTapOutside(bool dismiss) { dismissOnTapOutside_ = dismiss; }
    bool dismissesOnTapOutside() const { return dismissOnTapOutside_; }
    void setSheetHeight(int height);
    void setDrawerWidth(int width);
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }
    void setSafeButton(QAbstractButton* button);
    QAbstractButton* safeButton() const;

    // Closes the overlay with a value, through its stack.
    void finish(const QVariant& value = {});
    bool isFinished() const { return result_->isCompleted(); }
    QVariant value() const { return result_->value(); }
    // Completes with the value the overlay closed with, once it has closed.
    QCoro::Task<QVariant> result() const { return PendingResult::wait(result_); }

    void layoutContent();
    // The content panel's place when fully shown.
    QRect contentGeometry() const;

signals:
    // Emitted by the stack as the overlay closes, before its result completes.
    void finished(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class OverlayStack;

    OverlayLayer(Kind kind, QWidget* content, OverlayStack* stack);
    // Shows the layer over the whole host, above everything opened before.
    void present();
    void animateIn();

    Kind kind_;
    QPointer<QWidget> content_;
    QPointer<QWidget> anchor_;
    QPointer<QAbstractButton> safeButton_;
    QPointer<OverlayStack> stack_;
    // Shared with the stack's entry: the one result of this overlay, which
    // outlives the layer for whoever still waits on it.
    std::shared_ptr<PendingResult> result_ = std::make_shared<PendingResult>();
    bool dismissOnTapOutside_ = true;
    int sheetHeight_ = 0;
    int drawerWidth_ = 304;
    qreal shown_ = 1.0;  // 0 = off screen, 1 = in place (slide-in progress)
    QVariantAnimation* slide_ = nullptr;
};

}  // namespace oravel
