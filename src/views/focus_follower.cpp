/*
 * Listens to the application's focus changes and scrolls the area vertically by just enough to
 * show the newly focused control. All positions are compared in viewport coordinates, with the
 * bottom limit raised when a visible cover lies over the area.
 */
#include "views/focus_follower.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace oravel {

namespace {
constexpr int margin = 8;  // a focus ring drawn round the control stays in view too
}  // namespace

FocusFollower::FocusFollower(QScrollArea* area, QWidget* cover)
    : QObject(area)
    , area_(area)
    , cover_(cover)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusFollower::follow(QWidget* control)
{
    QWidget* content = area_->widget();
    // Focus lost, focus outside this area's content and a hidden area all leave the scroll
    // position alone.
    if (!control || !content || !content->isAncestorOf(control) || !area_->isVisible())
        return;
    QWidget* viewport = area_->viewport();
    const QRect target(control->mapTo(viewport, QPoint(0, 0)), control->size());
    int visibleBottom = viewport->height();
    if (cover_ && cover_->isVisible()) {
        const int coverTop = viewport->mapFromGlobal(cover_->mapToGlobal(QPoint(0, 0))).y();
        // A cover that starts below the viewport takes nothing away; one that starts above it
        // leaves a visible height of 0.
        visibleBottom = qBound(0, coverTop, visibleBottom);
    }
    QScrollBar* bar = area_->verticalScrollBar();
    // With a visible height of 400 and a control bottom at 420, this scrolls by 420 + 8 - 400 + 1
    // = 29, which puts the bottom at 391, just inside the margin. The bottom is tested first, so
    // it wins for a control too tall to fit.
    if (target.bottom() + margin >= visibleBottom)
        bar->setValue(bar->value() + target.bottom() + margin - visibleBottom + 1);
    else if (target.top() - margin < 0)
        bar->setValue(bar->value() + target.top() - margin);
}

}  // namespace oravel
