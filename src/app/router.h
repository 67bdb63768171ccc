#pragma once

#include "app/location.h"
#include "app/pending_result.h"
#include "app/route.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QStackedWidget;
class QWidget;

namespace oravel {

class OverlayStack;

// Moves between pages by path: a flat table of routes and a stack of pages.
// go replaces the stack; push stacks a page and completes with the value it
// is closed with; pop closes the top overlay (asking the window's overlay
// stack first), or else the top page.
//
// A location that matches no route shows the not-found page on top of the
// pages the reader had, so going back returns to them as they were.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(QStackedWidget* host, QObject* parent = nullptr);
    ~Router() override;

    void setRoutes(QList<Route> routes, PageBuilder notFound);
    // The overlays above the pages: pop, back, go and push close them first.
    void setOverlays(OverlayStack* overlays);
    OverlayStack* overlays() const;

    // Replaces the stack with the page of the location. A page already on
    // the stack for exactly that location, built with no extra, since the
    // last invalidatePages() and under the same page stamp, is returned to as
    // it is, with its state and reading position, instead of being built
    // again.
    void go(const QString& location, const QVariant& extra = {});
    QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {});
    // Stacks a page whose value nobody waits for.
    void open(const QString& location, const QVariant& extra = {});
    // Returns false when there was nothing to close.
    bool pop(const QVariant& value = {});
    // The reader's back gesture (Escape, Alt+Left): closes the top overlay
    // if it lets itself be dismissed or answers a confirmation safely (any
    // other modal one stays open and so do the pages), otherwise the top
    // page. True when something closed.
    bool back();

    void go(const Location& location) { go(location.path, location.extra); }
    QCoro::Task<QVariant> push(const Location& location) { return push(location.path, location.extra); }
    void open(const Location& location) { open(location.path, location.extra); }

    // Pages built so far are never returned to by go.
    void invalidatePages();
    // What pages depend on beyond their location (the signed-in member): a
    // page is returned to only while the stamp reads as when it was built.
    void setPageStamp(std::function<QString()> stamp) { pageStamp_ = std::move(stamp); }
    bool matches(const QString& location) const;

    QString location() const;
    QWidget* currentPage() const;
    // The stacked pages, bottom first.
    QList<QWidget*> pages() const;
    int pageCount() const { return int(pages_.size()); }
    // Read from the overlay stack, which owns the overlays.
    int overlayCount() const;
    QWidget* topOverlay() const;

signals:
    void locationChanged(const QString& location);

private:
    struct Page {
        QString location;
        QPointer<QWidget> widget;
        std::shared_ptr<PendingResult> result;  // null when nobody waits
        int generation = 0;
        QString stamp;
        bool hasExtra = false;
        bool notFound = false;
    };

    void stack(const QString& location, const QVariant& extra, std::shared_ptr<PendingResult> result);
    Page build(const QString& location, const QVariant& extra) const;
    qsizetype keptPageOf(const QString& location) const;
    QString stamp() const;
    void closeOverlays();
    // Takes the pages above index off the stack; their pushers get nothing.
    void dropAbove(qsizetype index);
    void discard(const QList<Page>& pages, const QVariant& value);
    void showTop();

    QPointer<QStackedWidget> host_;
    QPointer<OverlayStack> overlays_;
    QList<Route> routes_;
    PageBuilder notFound_;
    QList<Page> pages_;
    std::function<QString()> pageStamp_;
    int generation_ = 0;
    bool closing_ = false;
};

}  // namespace oravel
