#pragma once

#include "user_profiles/models/user_profile.h"
#include "core/schema.h"

#include <optional>

class QObject;

#include <qcoro/qcorotask.h>

namespace oravel {

class DocumentWatch;

// The store operations on profiles (userProfiles/{account id}) and the
// member's reading progress. Writes need a signed-in member and raise
// StoreOperationError with a translated message.
class UserProfileStore {
public:
    static QCoro::Task<std::optional<UserProfile>> get(QString id);
    // Replaces the signed-in member's profile document with the profile.
    static QCoro::Task<> add(UserProfile profile);
    static QCoro::Task<> updateDisplayName(QString id, QString displayName);
    static QCoro::Task<> updateReceiveProductUpdates(QString id, bool value);
    // The signed-in member's progress map; none when nobody is signed in or
    // the profile has none.
    static QCoro::Task<std::optional<core::ValueMap>> getProgress();
    // Follows userProfiles/{id}: reports each new state of the document. Not
    // started; the caller owns it through `parent`.
    static DocumentWatch* watch(const QString& id, QObject* parent);

    static inline const QString collection = schema::collection::kUserProfiles;
};

}  // namespace oravel
