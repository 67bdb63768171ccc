#include "app/router.h"

#include <QEvent>
#include <QStackedWidget>
#include <QWidget>

#include <qcoro/qcorosignal.h>

namespace oravel {

Router::Router(QStackedWidget* host, QObject* parent)
    : QObject(parent)
    , host_(host)
{
}

Router::~Router()
{
    // Whoever still waits learns that nothing was returned.
    for (auto& overlay : overlays_)
        if (overlay.result)
            overlay.result->complete({});
    for (auto& page : pages_)
        if (page.result)
            page.result->complete({});
}

void Router::setRoutes(QList<Route> routes, PageBuilder notFound)
{
    routes_ = std::move(routes);
    notFound_ = std::move(notFound);
}

QWidget* Router::build(const QString& location, const QVariant& extra) const
{
    for (const Route& route : routes_) {
        if (auto params = route.match(location))
            return route.build(RouteState{location, route.pattern, *params, extra});
    }
    return notFound_(RouteState{location, QString(), {}, extra});
}

void Router::go(const QString& location, const QVariant& extra)
{
    while (!overlays_.isEmpty())
        dropOverlay(overlays_.size() - 1, {}, true);
    const QList<Page> old = std::exchange(pages_, {});
    QWidget* page = build(location, extra);
    pages_.append({location, page, nullptr});
    host_->addWidget(page);
    showTop();
    for (const Page& entry : old) {
        if (entry.result)
            entry.result->complete({});
        if (entry.widget) {
            host_->removeWidget(entry.widget);
            entry.widget->deleteLater();
        }
    }
}

QCoro::Task<QVariant> Router::push(const QString& location, const QVariant& extra)
{
    auto* result = new PendingResult;
    QWidget* page = build(location, extra);
    pages_.append({location, page, result});
    host_->addWidget(page);
    showTop();
    return awaitResult(result);
}

QCoro::Task<QVariant> Router::awaitResult(PendingResult* result)
{
    const auto value = co_await qCoro(result, &PendingResult::completedWith);
    result->deleteLater();
    co_return value;
}

bool Router::pop(const QVariant& value)
{
    if (!overlays_.isEmpty()) {
        dropOverlay(overlays_.size() - 1, value, true);
        return true;
    }
    if (pages_.size() <= 1)
        return false;
    const Page top = pages_.takeLast();
    showTop();
    if (top.widget) {
        host_->removeWidget(top.widget);
        top.widget->deleteLater();
    }
    if (top.result)
        top.result->complete(value);
    return true;
}

QCoro::Task<QVariant> Router::present(QWidget* overlay)
{
    auto* result = new PendingResult;
    overlays_.append({overlay, result});
    overlay->installEventFilter(this);
    return awaitResult(result);
}

QWidget* Router::topOverlay() const
{
    return overlays_.isEmpty() ? nullptr : overlays_.last().widget.data();
}

void Router::dropOverlay(qsizetype index, const QVariant& value, bool close)
{
    const Overlay overlay = overlays_.takeAt(index);
    if (overlay.widget) {
        overlay.widget->removeEventFilter(this);
        if (close) {
            overlay.widget->hide();
            overlay.widget->deleteLater();
        }
    }
    if (overlay.result)
        overlay.result->complete(value);
}

bool Router::eventFilter(QObject* watched, QEvent* event)
{
    // An overlay closed by its own means (Escape, a click outside, its own
    // button) completes with nothing.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
        for (qsizetype i = 0; i < overlays_.size(); ++i) {
            if (overlays_[i].widget == watched) {
                dropOverlay(i, {}, false);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

QString Router::location() const
{
    return pages_.isEmpty() ? QString() : pages_.last().location;
}

QWidget* Router::currentPage() const
{
    return pages_.isEmpty() ? nullptr : pages_.last().widget.data();
}

void Router::showTop()
{
    if (pages_.isEmpty())
        return;
    if (QWidget* top = pages_.last().widget)
        host_->setCurrentWidget(top);
    emit locationChanged(location());
}

}  // namespace oravel
