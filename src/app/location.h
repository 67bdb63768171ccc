#pragma once

#include <QString>
#include <QVariant>

namespace oravel {

// Where to go: a path and the extra value its route takes. Built by Routes,
// never by hand, so a path and its argument kinds are named once.
struct Location {
    QString path;
    QVariant extra;

    friend bool operator==(const Location&, const Location&) = default;
};

}  // namespace oravel
