/*
 * Keeps at most one transient view at a time and deletes it when a different view takes its place.
 */
#include "content/comments/views/stream_views.h"

namespace oravel {

StreamViews::StreamViews(QWidget* parent)
    : QStackedWidget(parent)
{
}

void StreamViews::showKept(QWidget* view)
{
    dropTransient(view);
    if (indexOf(view) < 0)
        addWidget(view);
    setCurrentWidget(view);
}

void StreamViews::showTransient(QWidget* view)
{
    dropTransient(view);
    transient_ = view;
    addWidget(view);
    setCurrentWidget(view);
}

void StreamViews::dropTransient(QWidget* next)
{
    if (!transient_ || transient_ == next)
        return;
    removeWidget(transient_);
    // removeWidget does not delete the view; deletion waits for the event loop, so code still
    // running in the view can finish.
    transient_->deleteLater();
    transient_ = nullptr;
}

}  // namespace oravel
