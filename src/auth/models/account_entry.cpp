/*
 * Carries out the separate steps of joining and coming back, which a caller strings together.
 * signIn() yields a profile, isDeleted() and isRestorable() judge it, restore() and
 * sendRestoredMail() bring an account back, and nextStep() picks the page to open. The class has
 * no state of its own: what lasts between calls is the account service's current user and the
 * profile kept in UserProfilePreferences.
 */
#include "auth/models/account_entry.h"

#include "app/platform_services.h"
#include "app/routes.h"
#include "constants/support_mailbox.h"
#include "content/models/store_operation_error.h"
#include "helpers/call_send_mail.h"
#include "platform/backend/account_service.h"
#include "platform/backend/functions_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/user_profile_store.h"

namespace oravel {

namespace {

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("AccountEntry"));
}

// A missing text and an empty one count alike; a text made of spaces is not blank.
bool isBlank(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

}  // namespace

// The strings are taken by value so that the coroutine has its own copies while it waits, whatever
// happens to the caller's.
QCoro::Task<UserProfile> AccountEntry::signIn(QString email, QString password)
{
    const AccountUser user = co_await accountService().signIn(email.trimmed(), password.trimmed());
    if (const std::optional<UserProfile> stored = co_await UserProfileStore::get(user.uid))
        UserProfilePreferences::saveToPreferences(*stored);
    // Read after the save above, so a stored document wins. Without one, this may still be a
    // profile kept earlier, which serves if it belongs to the same member.
    const std::optional<UserProfile>& kept = UserProfilePreferences::profile();
    // A profile kept for someone else must not decide where this member goes.
    if (!kept || kept->id != user.uid) {
        log().error(QStringLiteral("No profile for the signed-in member."));
        throw StoreOperationError(i18n("general.somethingWentWrong"));
    }
    log().info(kept->toString());
    co_return *kept;
}

QCoro::Task<> AccountEntry::signUp(QString email, QString password)
{
    const AccountUser user = co_await accountService().createAccount(email.trimmed(), password.trimmed());
    log().info(QStringLiteral("User created"));
    UserProfile profile;
    profile.id = user.uid;
    profile.status = QStringLiteral("active");
    profile.receiveProductUpdates = false;
    // The account has to exist first, as its uid names the profile. If this write throws, nothing
    // is kept locally.
    co_await UserProfileStore::add(profile);
    UserProfilePreferences::saveToPreferences(profile);
}

// For example, 90 hours are 324,000,000 ms, and divided by the 86,400,000 ms of a day they give 3.
qint64 AccountEntry::wholeDaysSince(const QDateTime& dateDeleted, const QDateTime& now)
{
    // Truncated toward zero, so a deletion less than a day in the future counts as today.
    return dateDeleted.msecsTo(now) / (qint64(24) * 60 * 60 * 1000);
}

bool AccountEntry::isDeleted(const UserProfile& profile)
{
    return profile.status == QLatin1String("deleted");
}

// The status is not looked at here, so ask isDeleted() first: a profile without a deletion time
// makes this throw.
bool AccountEntry::isRestorable(const UserProfile& profile, const QDateTime& now)
{
    if (!profile.dateDeleted) {
        log().error(QStringLiteral("A deleted profile without a deletion time: ") + profile.id);
        throw StoreOperationError(i18n("general.somethingWentWrong"));
    }
    // Because part days are dropped, 30 days and 23 hours still count as 30 and pass; the limit is
    // reached at 31 full days.
    return wholeDaysSince(*profile.dateDeleted, now) <= retentionDays;
}

QCoro::Task<> AccountEntry::restore(QString uid)
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("uid"), uid);
    co_await serverFunctions().call(QStringLiteral("restoreProfileAndUsernameAndMediaToPreDeletedState"),
                                    std::move(arguments));
    log().info(QStringLiteral("Account restored"));
}

QCoro::Task<> AccountEntry::sendRestoredMail()
{
    const auto& user = accountService().currentUser();
    if (!user)
        throw StoreOperationError::mustBeLoggedIn();
    co_await callSendMail(user->email, SupportMailbox::address(), i18n("emails.accountRestoredEmailSubject"),
                          i18n("emails.accountRestoredEmailBody"));
}

// The first thing lacking decides, so an unverified address comes before a missing username. Only
// the display name step is pushed on top of the current page.
AccountEntry::NextStep AccountEntry::nextStep(bool emailVerified, const UserProfile& profile)
{
    if (!emailVerified)
        return {Routes::verifyEmail(), false};
    if (isBlank(profile.username))
        return {Routes::chooseUsername(), false};
    if (isBlank(profile.displayName))
        return {Routes::privateProfile(), true};
    return {Routes::home(), false};
}

}  // namespace oravel
