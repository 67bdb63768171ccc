#pragma once

#include "app/pending_result.h"
#include "app/route.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

class QStackedWidget;
class QWidget;

namespace oravel {

// Moves between screens by path: a flat table of routes, a stack of pages,
// and the overlays (dialogs, menus, sheets, the drawer) open above them.
// go replaces the stack; push stacks a page and completes with the value it
// is closed with; pop closes the top overlay, or else the top page.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(QStackedWidget* host, QObject* parent = nullptr);
    ~Router() override;

    void setRoutes(QList<Route> routes, PageBuilder notFound);

    void go(const QString& location, const QVariant& extra = {});
    QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {});
    // Returns false when there was nothing to close.
    bool pop(const QVariant& value = {});

    // Tracks an overlay that the caller shows; completes with the value given
    // to pop, or with nothing when the overlay closes by other means.
    QCoro::Task<QVariant> present(QWidget* overlay);

    QString location() const;
    QWidget* currentPage() const;
    int pageCount() const { return int(pages_.size()); }
    int overlayCount() const { return int(overlays_.size()); }
    QWidget* topOverlay() const;

    // Rebuilds nothing: pages keep their state across theme and language changes.

signals:
    void locationChanged(const QString& location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QString location;
        QPointer<QWidget> widget;
        QPointer<PendingResult> result;
    };
    struct Overlay {
        QPointer<QWidget> widget;
        QPointer<PendingResult> result;
    };

    QWidget* build(const QString& location, const QVariant& extra) const;
    void showTop();
    void dropOverlay(qsizetype index, const QVariant& value, bool close);
    static QCoro::Task<QVariant> awaitResult(PendingResult* result);

    QStackedWidget* host_;
    QList<Route> routes_;
    PageBuilder notFound_;
    QList<Page> pages_;
    QList<Overlay> overlays_;
};

}  // namespace oravel
