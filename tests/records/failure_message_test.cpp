/*
 * Checks the step from a caught failure to the text a member sees, the line that goes to the log,
 * and the questions screens ask about a failure. FailureMessage looks at the failure's type and,
 * for a ClientError, at its code and whether it was offline, then picks a translated text. The
 * fixture prepares the shared Localization instance once for its suite and puts the language back
 * after each test. The last suite covers the earlier step, where ClientError::forAccountCall
 * narrows a general code by the server's message.
 */
#include "content/models/failure_message.h"
#include "content/models/record_format_error.h"
#include "content/models/store_operation_error.h"
#include "platform/backend/client_error.h"
#include "platform/l10n/localization.h"

#include <gtest/gtest.h>

using namespace oravel;
using Code = ClientError::Code;

namespace {

// Localization is one instance for the whole process, so these tests share its state and rely on
// the fixture to keep them independent.
class FailureMessageTest : public ::testing::Test {
protected:
    // Runs once, before the first test of this suite; the translations directory has to be set
    // before initialize so that the texts come from it.
    static void SetUpTestSuite()
    {
        Localization::instance().setTranslationsDir(QStringLiteral(":/translations"));
        Localization::instance().initialize(nullptr, QLocale(QLocale::English));
    }
    // Runs after a failed assertion too, so a test that stops while German is selected does not
    // change the texts the next test compares.
    void TearDown() override { Localization::instance().setLanguage(QStringLiteral("en")); }
};

struct Case {
    ClientError error;
    const char* key;
};

// Unavailable occurs twice with different results: made by offline() it asks the member to check
// the connection, while as a server's answer it gives the general apology. A wrong password, an
// unknown user and an invalid credential share one text, so the member is not told which of them
// was the case.
TEST_F(FailureMessageTest, BackendFailuresReadByWhatWentWrong)
{
    const Case cases[] = {
        {ClientError::offline(Code::Unavailable, QStringLiteral("connection refused")), "general.checkInternet"},
        {ClientError::offline(Code::DeadlineExceeded, QStringLiteral("timed out")), "general.checkInternet"},
        // A server that answered "unavailable" is not the member's connection.
        {ClientError(Code::Unavailable, QStringLiteral("maintenance")), "general.somethingWentWrong"},
        {ClientError(Code::WrongPassword, QStringLiteral("INVALID_PASSWORD")), "errors.wrongCredentials"},
        {ClientError(Code::UserNotFound, QStringLiteral("EMAIL_NOT_FOUND")), "errors.wrongCredentials"},
        {ClientError(Code::InvalidCredential, QStringLiteral("INVALID_LOGIN_CREDENTIALS")), "errors.wrongCredentials"},
        {ClientError(Code::EmailAlreadyInUse, QStringLiteral("EMAIL_EXISTS")), "errors.emailInUse"},
        {ClientError(Code::WeakPassword, QStringLiteral("WEAK_PASSWORD")), "errors.weakPassword"},
        {ClientError(Code::InvalidEmail, QStringLiteral("INVALID_EMAIL")), "auth.warnings.emailAddressInvalid"},
        {ClientError(Code::RequiresRecentLogin, QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN")), "auth.requiresRecentSignin"},
        {ClientError(Code::UserTokenExpired, QStringLiteral("TOKEN_EXPIRED")), "errors.sessionExpired"},
        {ClientError(Code::Unauthenticated, QStringLiteral("no token")), "errors.sessionExpired"},
        {ClientError(Code::PermissionDenied, QStringLiteral("rules")), "errors.permissionDenied"},
        {ClientError(Code::TooManyRequests, QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")), "errors.tooManyAttempts"},
        {ClientError(Code::ExpiredActionCode, QStringLiteral("EXPIRED_OOB_CODE")), "errors.linkExpired"},
        {ClientError(Code::UserDisabled, QStringLiteral("USER_DISABLED")), "errors.accountDisabled"},
        {ClientError(Code::Internal, QStringLiteral("boom")), "general.somethingWentWrong"},
    };
    for (const Case& c : cases) {
        // Both sides of the next comparison go through the same translation lookup, so a key
        // missing from the files might go unnoticed there. Asking for the key first rules that
        // out.
        ASSERT_TRUE(Localization::instance().hasKey(QString::fromLatin1(c.key), QStringLiteral("en"))) << c.key;
        EXPECT_EQ(FailureMessage::of(c.error), i18n(c.key)) << c.error.describe().toStdString();
    }
}

TEST_F(FailureMessageTest, TheMessageFollowsTheLanguage)
{
    const ClientError offline = ClientError::offline(Code::Unavailable, QStringLiteral("down"));
    const QString english = FailureMessage::of(offline);
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    // The inequality shows that the language really took effect; the next line alone would also
    // hold if both sides were still English.
    EXPECT_NE(FailureMessage::of(offline), english);
    EXPECT_EQ(FailureMessage::of(offline), i18n("general.checkInternet"));
}

TEST_F(FailureMessageTest, RecordMessagesPassAndOtherFailuresApologise)
{
    const StoreOperationError record(QStringLiteral("Must be logged in."));
    // A StoreOperationError carries text meant for the member, so it passes through unchanged,
    // whereas the field details of a RecordFormatError are replaced by the general apology.
    EXPECT_EQ(FailureMessage::of(record), QStringLiteral("Must be logged in."));
    const RecordFormatError format(QStringLiteral("status"), QStringLiteral("is not a text"));
    EXPECT_EQ(FailureMessage::of(format), i18n("general.somethingWentWrong"));
    EXPECT_EQ(FailureMessage::forLog(std::runtime_error("disk full")), QStringLiteral("disk full"));
}

TEST_F(FailureMessageTest, LogLinesAndQuestionsScreensAsk)
{
    const ClientError offline = ClientError::offline(Code::Unavailable, QStringLiteral("connection refused"));
    // A log line is the code's name, a colon and the untranslated message. An offline Unavailable
    // is logged as network-request-failed, not under a name of its own.
    EXPECT_EQ(FailureMessage::forLog(offline), QStringLiteral("network-request-failed: connection refused"));
    EXPECT_TRUE(FailureMessage::isOffline(offline));
    EXPECT_FALSE(FailureMessage::needsRecentSignIn(offline));

    const ClientError stale(Code::RequiresRecentLogin, QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"));
    EXPECT_EQ(FailureMessage::forLog(stale), QStringLiteral("requires-recent-login: CREDENTIAL_TOO_OLD_LOGIN_AGAIN"));
    EXPECT_TRUE(FailureMessage::needsRecentSignIn(stale));
    EXPECT_FALSE(FailureMessage::isOffline(stale));
    // The question is answered from the error's type and code: a plain exception whose text
    // happens to equal the code's name does not count.
    EXPECT_FALSE(FailureMessage::needsRecentSignIn(std::runtime_error("requires-recent-login")));
}

// A plain TEST, since codes and messages need no translations. All inputs start as
// InvalidArgument, so any other expected code must come from the message.
TEST(ClientErrorTest, AccountAnswersGetTheirAccountCodes)
{
    const struct {
        QString message;
        Code code;
    } cases[] = {
        {QStringLiteral("EMAIL_EXISTS"), Code::EmailAlreadyInUse},
        {QStringLiteral("WEAK_PASSWORD : Password should be at least 6 characters"), Code::WeakPassword},
        {QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"), Code::RequiresRecentLogin},
        {QStringLiteral("INVALID_REFRESH_TOKEN"), Code::InvalidUserToken},
        {QStringLiteral("SOMETHING_NEW"), Code::InvalidArgument},  // unknown: the transport's code stays
    };
    for (const auto& c : cases) {
        const ClientError refined = ClientError::forAccountCall(ClientError(Code::InvalidArgument, c.message));
        EXPECT_EQ(refined.code(), c.code) << c.message.toStdString();
        EXPECT_EQ(refined.message(), c.message);
    }
    // Without an answer there is no account code to find.
    const ClientError offline = ClientError::forAccountCall(ClientError::offline(Code::Unavailable, QStringLiteral("EMAIL_EXISTS")));
    // The message names a known account answer, but the error was made offline, so both the
    // offline mark and the original code must survive.
    EXPECT_TRUE(offline.isOffline());
    EXPECT_EQ(offline.code(), Code::Unavailable);
}

}  // namespace
