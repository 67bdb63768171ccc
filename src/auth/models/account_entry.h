#pragma once

#include "app/location.h"
#include "user_profiles/models/user_profile.h"

#include <QDateTime>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

namespace oravel {

// Joining and coming back as records: signing in and up through the
// account service, the member's profile document and its kept copy, the
// restoring of an account deleted within the retention period, and where a
// member who just signed in goes next. Failures are ClientError from the
// services or StoreOperationError with a translated message.
class AccountEntry {
public:
    using Clock = std::function<QDateTime()>;

    // How long a deleted account can still be restored.
    static constexpr qint64 retentionDays = 30;

    // Where to go, and whether on top of the current page or instead of the stack.
    struct NextStep {
        Location location;
        bool push = false;
    };

    // Signs in with the trimmed credentials, reads the profile document and,
    // when there is one, keeps it locally. Returns the kept profile; fails
    // when there is none at all.
    static QCoro::Task<UserProfile> signIn(QString email, QString password);
    // Creates the account from the trimmed credentials, writes its first
    // profile ("active", no username or display name) and keeps it locally.
    static QCoro::Task<> signUp(QString email, QString password);

    // Whole days from the deletion to now, truncated toward zero.
    static qint64 wholeDaysSince(const QDateTime& dateDeleted, const QDateTime& now);
    static bool isDeleted(const UserProfile& profile);
    // A deleted profile that can still be restored at `now`; a deleted profile
    // without a deletion time cannot be judged and fails.
    static bool isRestorable(const UserProfile& profile, const QDateTime& now);
    // Asks the server to return the profile, username and media to their
    // state before the deletion.
    static QCoro::Task<> restore(QString uid);
    // Tells the signed-in member by mail that their account is back; replies
    // go to the support mailbox.
    static QCoro::Task<> sendRestoredMail();

    static NextStep nextStep(bool emailVerified, const UserProfile& profile);
};

}  // namespace oravel
