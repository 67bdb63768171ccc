#pragma once

#include "user_profiles/models/user_profile.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

// The signed-in member's profile kept locally: in the preference store under
// "profile" and in a process-wide slot the rest of the app reads at once.
class UserProfilePreferences {
public:
    static inline const QString key = QStringLiteral("profile");

    // The in-memory profile; none until loaded or saved.
    static const std::optional<UserProfile>& profile();

    static void saveToPreferences(const UserProfile& profile);
    // Changes the in-memory copy only; the stored one stays as it was.
    static void setInMemory(const UserProfile& profile);
    // With a signed-in member, reads "profile" ("{}" when absent); with
    // nobody signed in nothing changes.
    static QCoro::Task<> loadFromPreferences();

    // Forgets the in-memory copy (sign-out).
    static void reset();
};

}  // namespace oravel
