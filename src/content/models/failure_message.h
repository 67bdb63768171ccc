#pragma once

#include <QString>

#include <exception>

namespace oravel {

// How a failure reads, decided here once for every record and screen: to the
// member as a translated text (a record's own message as it is, a backend
// failure by what went wrong, anything else as a general apology), and in a
// log line. Screens ask these questions instead of looking at codes.
class FailureMessage {
public:
    static QString of(const std::exception& failure);
    // The code and the server's message of a backend failure; the text of any other.
    static QString forLog(const std::exception& failure);
    // The account service wants a fresh sign-in before this change.
    static bool needsRecentSignIn(const std::exception& failure);
    // The backend did not answer at all.
    static bool isOffline(const std::exception& failure);
    // The backend refused because the member asked too often.
    static bool isRateLimited(const std::exception& failure);
};

}  // namespace oravel
