/*
 * Turns a command-line argument or link into an app path and opens it on the router. parse()
 * normalises the text and accepts only the listed entry points. request() opens a path at once
 * when a router is attached, and otherwise stores it in a single pending slot that openPending()
 * empties later.
 */
#include "app/outside_location.h"

#include "app/navigator_key.h"
#include "app/routes.h"

#include <QRegularExpression>
#include <QUrl>

#include <utility>

namespace oravel {

namespace {

QString& pending()
{
    static QString location;
    return location;
}

bool isEntryPoint(const QString& path)
{
    // Exactly one non-empty segment may follow "/post/": "/post/abc" matches, "/post" and
    // "/post/a/b" do not.
    static const QRegularExpression post(QStringLiteral("^/post/[^/?#\\s]+$"));
    return path == Routes::pattern(RouteName::SideDrawer) || path == Routes::pattern(RouteName::PostFormForStories) ||
           path == Routes::pattern(RouteName::PostFormForNews) || post.match(path).hasMatch();
}

}  // namespace

std::optional<QString> OutsideLocation::parse(const QString& argument)
{
    QString path = argument.trimmed();
    if (path.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive)) {
        const QUrl url(path, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        // "oravel://post/abc" names its first segment as the host.
        path = url.host().isEmpty() ? url.path() : QLatin1Char('/') + url.host() + url.path();
    }
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // "/post/abc/" becomes "/post/abc", while a lone "/" keeps its slash.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!isEntryPoint(path))
        return std::nullopt;
    return path;
}

std::optional<QString> OutsideLocation::fromArguments(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1Char('-')))
            continue;  // an option of Qt's or the runner's
        // The first argument that is no option decides; later ones are not tried even when it
        // names no entry point.
        return parse(arguments[i]);
    }
    return QString();
}

void OutsideLocation::request(const QString& location)
{
    if (location.isEmpty())
        return;
    if (Router* router = NavigatorKey::root().router()) {
        router->open(location);
        return;
    }
    // A second request made before the router exists replaces the first.
    pending() = location;
}

void OutsideLocation::openPending(Router& router)
{
    // The slot is emptied before opening, so a waiting location opens once.
    const QString location = std::exchange(pending(), QString());
    if (!location.isEmpty())
        router.open(location);
}

}  // namespace oravel
