#pragma once

#include "content/models/user_profile_snippet.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

// What tapping a link does outside the app: opening web links and map
// searches through the URL opener, and finding the member a tag names.
class UrlHandler {
public:
    // True once the opener took the request, whether or not an application
    // handled it; false (and logged) when the text cannot be read as an
    // address even tolerantly, as a browser's address bar reads it.
    static QCoro::Task<bool> open(QString text);
    // Searches the coordinate in the map service of the member's preference;
    // false for an unknown preference or numbers that are not finite.
    static QCoro::Task<bool> openMap(double latitude, double longitude);
    // The member named by a tag (one leading "@" ignored), or none. Errors of
    // the server call propagate.
    static QCoro::Task<std::optional<UserProfileSnippet>> findUser(QString tag);

    // A number in its shortest round-trip decimal form with at least one
    // fractional digit ("48.0", "-33.8688"), never in exponent form.
    static QString decimal(double value);
};

}  // namespace oravel
