#include "content/helpers/handle_linkable_element.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "content/helpers/url_handler.h"
#include "helpers/message_bars.h"
#include "helpers/progress_dialog.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "views/overlay_layer.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace oravel {

namespace {

bool isShown(const QPointer<QWidget>& view)
{
    return view && view->isVisible();
}

// Finds the member behind a tag while a progress indicator shows; a failed
// lookup counts as nobody found. True when their profile was opened.
QCoro::Task<bool> openProfile(QPointer<QWidget> view, QString tag)
{
    const QPointer<OverlayLayer> progress = view ? buildProgressIndicator(view) : nullptr;
    std::optional<UserProfileSnippet> snippet;
    try {
        snippet = co_await UrlHandler::findUser(tag);
    } catch (const std::exception& error) {
        NamedLogger::get(QStringLiteral("UrlHandler")).info(QString::fromUtf8(error.what()));
    }
    // Closed even when the view went away: a modal indicator left open would
    // block the whole window.
    if (progress && !progress->isFinished())
        progress->finish();
    if (!snippet)
        co_return false;
    if (isShown(view))
        Navigator::push(Routes::profile(*snippet));
    co_return true;
}

}  // namespace

QCoro::Task<> handleLinkableElement(QWidget* view, LinkElement element)
{
    const QPointer<QWidget> guard(view);
    bool handled = false;
    if (const auto* url = std::get_if<UrlElement>(&element)) {
        handled = co_await UrlHandler::open(url->url());
    } else if (const auto* coordinate = std::get_if<CoordinateElement>(&element)) {
        const std::optional<double> latitude = coordinate->latitude();
        const std::optional<double> longitude = coordinate->longitude();
        // The notations with hemisphere letters have no map form: a tap does nothing.
        if (!latitude || !longitude)
            co_return;
        handled = co_await UrlHandler::openMap(*latitude, *longitude);
    } else if (const auto* tag = std::get_if<UserTagElement>(&element)) {
        handled = co_await openProfile(guard, tag->tag());
    }
    if (!handled && isShown(guard))
        MessageBars::of(guard).showFailure(i18n("content.errorOpeningUrl"));
}

}  // namespace oravel
