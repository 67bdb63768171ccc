#include "content/helpers/url_handler.h"

#include "app/platform_services.h"
#include "content/models/json_text.h"
#include "oravel/build_config.h"
#include "platform/backend/functions_service.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"
#include "platform/system/url_opener.h"
#include "user_profiles/models/map_preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <cmath>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("UrlHandler"));
}

// The opener reports false when no application took the address; only an
// address it cannot be given at all counts as a failure.
bool request(const QUrl& url)
{
    if (!url.isValid()) {
        logger().info(url.errorString());
        return false;
    }
    PluginRegistry::global().require<UrlOpener>().open(url);
    return true;
}

// Characters no part of an address may hold. Members close quotes and
// brackets right after a host ("https://example.com"), which no parser takes
// as a host name; they move into the path, where they are only escaped.
bool neverInUrl(QChar c)
{
    static const QString marks = QStringLiteral("\"<>\\^`{|}");
    return marks.contains(c);
}

QString withHostTailInPath(const QString& text)
{
    const qsizetype authority = text.indexOf(QStringLiteral("://"));
    if (authority < 0)
        return text;
    const qsizetype start = authority + 3;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?' && text.at(end) != u'#')
        ++end;
    qsizetype tail = end;
    while (tail > start && neverInUrl(text.at(tail - 1)))
        --tail;
    if (tail == end || tail == start)
        return text;
    return text.left(tail) + u'/' + text.mid(tail);
}

// Read the way a browser's address bar reads what is typed: characters an
// address may not hold are escaped rather than refused, so "|" in a query or
// a closing quote after the link still opens.
QUrl tolerantUrl(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid())
        return url;
    const QString repaired = withHostTailInPath(text);
    return repaired == text ? url : QUrl(repaired, QUrl::TolerantMode);
}

QUrl mapUrl(const QString& preference, const QString& position)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    if (preference == MapPreferences::googleMaps) {
        url.setAuthority(QString::fromUtf8(build_config::googleMapsHost));
        url.setPath(QStringLiteral("/maps/search/") + position);
    } else if (preference == MapPreferences::appleMaps) {
        url.setAuthority(QString::fromUtf8(build_config::duckDuckGoHost));
        url.setPath(QStringLiteral("/"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("q"), position);
        query.addQueryItem(QStringLiteral("iaxm"), QStringLiteral("maps"));
        url.setQuery(query);
    } else {
        return {};
    }
    return url;
}

}  // namespace

QCoro::Task<bool> UrlHandler::open(QString text)
{
    co_return request(tolerantUrl(text));
}

QCoro::Task<bool> UrlHandler::openMap(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        co_return false;
    const QString preference = MapPreferences::value();
    const QUrl url = mapUrl(preference, decimal(latitude) + u',' + decimal(longitude));
    if (url.isEmpty()) {
        logger().info(QStringLiteral("No map service for the preference '") + preference + u'\'');
        co_return false;
    }
    co_return request(url);
}

QCoro::Task<std::optional<UserProfileSnippet>> UrlHandler::findUser(QString tag)
{
    const QString name = tag.startsWith(u'@') ? tag.mid(1) : tag;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("username"), name);
    const QJsonValue data = co_await serverFunctions().call(QStringLiteral("getIDAndDisplayName"), arguments);
    if (!data.isObject())
        co_return std::nullopt;
    const QString json = QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    co_return UserProfileSnippet::fromJson(JsonText::readObject(json));
}

QString UrlHandler::decimal(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace oravel
