#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace oravel {

// What a page builder receives: the location, its path parameters and the
// optional extra value handed to go or push.
struct RouteState {
    QString location;
    QString pattern;
    QHash<QString, QString> params;
    QVariant extra;
};

using PageBuilder = std::function<QWidget*(const RouteState&)>;

// One entry of the route table: a path pattern ("/post/:post") and its screen.
struct Route {
    QString pattern;
    PageBuilder build;

    // The path parameters when the location matches the pattern.
    std::optional<QHash<QString, QString>> match(const QString& location) const;
};

}  // namespace oravel
