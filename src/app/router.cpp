/*
 * Keeps the page history in pages_ and mirrors its last entry in the stacked widget. go, push and
 * open close the overlays and, unless go finds a page to keep, reach stack, which builds a page
 * from the first matching route, appends it and lets showTop display and announce it. While the
 * router lives, pages leave in a fixed order: out of pages_, new top shown, then discard deletes
 * their widgets and completes their results. A completed result can start another navigation at
 * once, so the history must be settled by then. closing_ turns navigation off during destruction.
 */
#include "app/router.h"

#include "app/back_result.h"
#include "app/page_focus_memory.h"

#include "views/overlay_layer.h"
#include "views/overlay_stack.h"

#include <QApplication>
#include <QStackedWidget>
#include <QWidget>

namespace oravel {

Router::Router(QStackedWidget* host, QObject* parent)
    : QObject(parent)
    , host_(host)
{
}

Router::~Router()
{
    // Whoever still waits learns that nothing was returned; what they do
    // next reaches a router that no longer moves.
    closing_ = true;
    for (const Page& page : std::exchange(pages_, {}))
        if (page.result)
            page.result->complete({});
}

void Router::setRoutes(QList<Route> routes, PageBuilder notFound)
{
    routes_ = std::move(routes);
    notFound_ = std::move(notFound);
    // Pages of the old table are not what the new one would build.
    invalidatePages();
}

void Router::setOverlays(OverlayStack* overlays)
{
    overlays_ = overlays;
}

OverlayStack* Router::overlays() const
{
    return overlays_;
}

bool Router::matches(const QString& location) const
{
    for (const Route& route : routes_)
        if (route.match(location))
            return true;
    return false;
}

Router::Page Router::build(const QString& location, const QVariant& extra) const
{
    // Generation and stamp are taken before the builder runs, so a change made during building
    // leaves the page marked as old.
    Page page{location, nullptr, nullptr, generation_, stamp(), extra.isValid(), false};
    for (const Route& route : routes_) {
        if (auto params = route.match(location)) {
            page.widget = route.build(RouteState{location, route.pattern, *params, extra});
            return page;
        }
    }
    page.widget = notFound_(RouteState{location, QString(), {}, extra});
    page.notFound = true;
    return page;
}

void Router::stack(const QString& location, const QVariant& extra, std::shared_ptr<PendingResult> result)
{
    // Must come before the append, while the page about to be covered is still last; pop resumes
    // its focus later.
    if (!pages_.isEmpty())
        PageFocusMemory::remember(pages_.last().widget);
    Page page = build(location, extra);
    page.result = std::move(result);
    pages_.append(page);
    if (host_ && page.widget)
        host_->addWidget(page.widget);
    showTop();
}

qsizetype Router::keptPageOf(const QString& location) const
{
    // Searching from the top lets the most recently stacked match win. A null widget means the
    // page was destroyed elsewhere.
    for (qsizetype i = pages_.size() - 1; i >= 0; --i) {
        const Page& page = pages_[i];
        if (page.location == location && page.widget && !page.notFound && !page.hasExtra && page.generation == generation_
            && page.stamp == stamp())
            return i;
    }
    return -1;
}

void Router::closeOverlays()
{
    if (overlays_)
        overlays_->closeAll();
}

void Router::go(const QString& location, const QVariant& extra)
{
    if (closing_)
        return;
    closeOverlays();
    if (!matches(location) && !pages_.isEmpty()) {
        // The reader's pages stay under the not-found page, to go back to.
        QList<Page> replaced;
        // A not-found page on top is replaced, so a series of unknown locations leaves one such
        // page, not a pile.
        if (pages_.last().notFound)
            replaced << pages_.takeLast();
        stack(location, extra, nullptr);
        discard(replaced, {});
        return;
    }
    const qsizetype kept = extra.isValid() ? -1 : keptPageOf(location);
    // With "/", "/posts" and "/feedback" stacked, going to "/posts" gives kept = 1: that page
    // alone remains and the other two are discarded. A result still pending on the kept page stays
    // with it.
    if (kept >= 0) {
        QList<Page> others = pages_;
        const Page page = others.takeAt(kept);
        pages_ = {page};
        showTop();
        discard(others, {});
        return;
    }
    // Emptied first so that the new page becomes the only one; the old widgets go once it is
    // showing.
    const QList<Page> old = std::exchange(pages_, {});
    stack(location, extra, nullptr);
    discard(old, {});
}

QCoro::Task<QVariant> Router::push(const QString& location, const QVariant& extra)
{
    auto result = std::make_shared<PendingResult>();
    // Completed at once with an empty value, since no page will exist to complete it later.
    if (closing_) {
        result->complete({});
    } else {
        // A page pushed under an open overlay would be hidden by it.
        closeOverlays();
        stack(location, extra, result);
    }
    return PendingResult::wait(result);
}

void Router::open(const QString& location, const QVariant& extra)
{
    if (closing_)
        return;
    closeOverlays();
    stack(location, extra, nullptr);
}

bool Router::pop(const QVariant& value)
{
    if (closing_)
        return false;
    if (overlays_ && overlays_->closeTop(value))
        return true;
    // The last page is never closed, so the window keeps something to show.
    if (pages_.size() <= 1)
        return false;
    const Page top = pages_.takeLast();
    // The keyboard carries on where it was on the page returned to (the
    // card that opened the closed page), even when the closed page had
    // already let go of the focus.
    const QWidget* focused = QApplication::focusWidget();
    // Decided before showTop, because switching pages can itself move the focus. Focus held
    // outside the closing page is left alone.
    const bool focusLeaves = !focused || (top.widget && top.widget->isAncestorOf(focused));
    showTop();
    if (focusLeaves)
        PageFocusMemory::resume(currentPage());
    discard({top}, value);
    return true;
}

bool Router::back()
{
    if (closing_)
        return false;
    // While an overlay is open its answer is final: even a refusal leaves the pages untouched.
    if (overlays_ && overlays_->count() > 0)
        return overlays_->goBackTop();
    const auto* page = pages_.isEmpty() ? nullptr : dynamic_cast<const BackResult*>(pages_.last().widget.data());
    return pop(page ? page->backResult() : QVariant());
}

QString Router::stamp() const
{
    return pageStamp_ ? pageStamp_() : QString();
}

// The pages stay on the stack and pop can still uncover them; only the search in keptPageOf passes
// them over.
void Router::invalidatePages()
{
    ++generation_;
}

// Callers take the pages off pages_ first. The stacked widget does not delete what it removes, and
// deleteLater lets a handler still running in a closed page finish.
void Router::discard(const QList<Page>& pages, const QVariant& value)
{
    for (const Page& page : pages) {
        if (!page.widget)
            continue;
        if (host_)
            host_->removeWidget(page.widget);
        page.widget->deleteLater();
    }
    // Last: a pusher resumes at once and may navigate again.
    for (const Page& page : pages)
        if (page.result)
            page.result->complete(value);
}

QString Router::location() const
{
    return pages_.isEmpty() ? QString() : pages_.last().location;
}

QList<QWidget*> Router::pages() const
{
    QList<QWidget*> widgets;
    for (const Page& page : pages_)
        widgets << page.widget.data();
    return widgets;
}

QWidget* Router::currentPage() const
{
    return pages_.isEmpty() ? nullptr : pages_.last().widget.data();
}

int Router::overlayCount() const
{
    return overlays_ ? overlays_->count() : 0;
}

QWidget* Router::topOverlay() const
{
    return overlays_ ? overlays_->top() : nullptr;
}

void Router::showTop()
{
    if (pages_.isEmpty())
        return;
    if (QWidget* top = pages_.last().widget; top && host_)
        host_->setCurrentWidget(top);
    // Emitted even when the location is unchanged, and before the callers discard the pages being
    // left.
    emit locationChanged(location());
}

}  // namespace oravel
