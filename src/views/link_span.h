#pragma once

#include <QString>

namespace oravel {

// A tappable part of a text: where it starts and how long it is (UTF-16
// units), what kind of link it is ("url", "userTag", "coordinate") and its value.
struct LinkSpan {
    int start = 0;
    int length = 0;
    QString kind;
    QString value;

    bool operator==(const LinkSpan&) const = default;
};

}  // namespace oravel
