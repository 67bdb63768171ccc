/*
 * Drives the account service and the functions client against the fixture's backend and checks the
 * user, the session file and the short error codes they give. Calls are coroutines, run to their
 * end by await, and a refusal arrives as a ClientError that codeOf turns into text. An app restart
 * is played by building another AccountService over the same session file, so the file is all that
 * passes from one service to the next.
 */
#include "account_fixture.h"

#include "platform/backend/backend_connection.h"
#include "platform/backend/client_error.h"
#include "platform/backend/functions_service.h"
#include "test_support.h"

#include <QFile>

using namespace oravel;
using oravel::testing::await;

namespace {

class AccountContract : public oravel::testing::AccountFixture {
protected:
    // Gives the code of a refusal, or a marker that cannot be mistaken for a code when the task
    // succeeds. Exceptions of other types pass through and fail the test.
    static QString codeOf(QCoro::Task<> task)
    {
        try {
            // A task can be moved but not copied, so it is handed over to await.
            await(std::move(task));
        } catch (const ClientError& error) {
            return error.codeName();
        }
        return QStringLiteral("<no error>");
    }
    // Creating an account and signing in yield a user, and a task with a result does not convert
    // to one without, hence this second overload. The user itself is dropped.
    static QString codeOf(QCoro::Task<AccountUser> task)
    {
        try {
            await(std::move(task));
        } catch (const ClientError& error) {
            return error.codeName();
        }
        return QStringLiteral("<no error>");
    }
};

TEST_F(AccountContract, CreateAccountSignsInUnverified)
{
    const QString address = email("ann");
    const AccountUser user = await(accounts_->createAccount(address, password_));
    EXPECT_FALSE(user.uid.isEmpty());
    EXPECT_EQ(user.email, address);
    EXPECT_FALSE(user.emailVerified);
    ASSERT_TRUE(accounts_->currentUser().has_value());
    EXPECT_EQ(accounts_->currentUser()->uid, user.uid);
    EXPECT_FALSE(await(accounts_->idToken()).isEmpty());
}

TEST_F(AccountContract, RefusalsCarryTheirShortCodes)
{
    const QString address = email("bo");
    await(accounts_->createAccount(address, password_));
    // Creating the account signed it in. Without this step the checks for an absent user below
    // could not tell a refusal from the earlier session.
    await(accounts_->signOut());
    EXPECT_FALSE(accounts_->currentUser().has_value());

    EXPECT_EQ(codeOf(accounts_->createAccount(address, password_)), QStringLiteral("email-already-in-use"));
    EXPECT_EQ(codeOf(accounts_->createAccount(email("weak"), QStringLiteral("abc"))), QStringLiteral("weak-password"));
    EXPECT_EQ(codeOf(accounts_->createAccount(QStringLiteral("not-an-address"), password_)), QStringLiteral("invalid-email"));
    const QString wrong = codeOf(accounts_->signIn(address, QStringLiteral("Wr0ng-password!")));
    // Either code is accepted, because a server may say that the password is wrong or only that
    // the credentials do not match.
    EXPECT_TRUE(wrong == QLatin1String("invalid-credential") || wrong == QLatin1String("wrong-password")) << wrong.toStdString();
    EXPECT_FALSE(accounts_->currentUser().has_value());
    // With nobody signed in there is no account to reload, and the call reports this instead of
    // doing nothing.
    EXPECT_EQ(codeOf(accounts_->reload()), QStringLiteral("no-current-user"));
}

TEST_F(AccountContract, SignInReloadMailsAndChanges)
{
    const QString address = email("cy");
    await(accounts_->createAccount(address, password_));
    await(accounts_->signOut());
    const AccountUser user = await(accounts_->signIn(address, password_));
    EXPECT_EQ(user.email, address);
    await(accounts_->reload());
    await(accounts_->sendEmailVerification());
    await(accounts_->sendPasswordReset(address));

    const QString changed = email("cy-new");
    await(accounts_->updateEmail(changed));
    // The current user shows the new address without a reload, and as unverified, since any proof
    // was for the old one.
    EXPECT_EQ(accounts_->currentUser()->email, changed);
    EXPECT_FALSE(accounts_->currentUser()->emailVerified);

    const QString newPassword = QStringLiteral("An0ther-str0ng!");
    await(accounts_->updatePassword(newPassword));
    await(accounts_->reload());  // the fresh tokens keep working
    await(accounts_->signOut());
    // Signing in with both new values shows that the changes reached the server and not just the
    // local user.
    EXPECT_EQ(codeOf(accounts_->signIn(changed, newPassword)), QStringLiteral("<no error>"));
}

TEST_F(AccountContract, TheSessionSurvivesARestartAndSignOutForgetsIt)
{
    const AccountUser user = await(accounts_->createAccount(email("dee"), password_));
    ASSERT_TRUE(QFile::exists(sessionFile()));
    // The file holds what is needed to resume the session, so group and others may not read it.
    EXPECT_EQ(QFile(sessionFile()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // A new app start: new services, the same kept session.
    SessionStore keptSession(QStringLiteral("OravelTest"), sessionFile(), false);
    // The first service is still alive, but this one shares just the connection and the file with
    // it, so the user it finds must come from the file.
    AccountService restarted(*connection_, keptSession);
    await(restarted.restoreSession());
    ASSERT_TRUE(restarted.currentUser().has_value());
    EXPECT_EQ(restarted.currentUser()->uid, user.uid);

    await(restarted.signOut());
    EXPECT_FALSE(restarted.currentUser().has_value());
    EXPECT_FALSE(QFile::exists(sessionFile()));
    // With the file gone, restoring finds no session and ends quietly with no user.
    AccountService afterSignOut(*connection_, keptSession);
    await(afterSignOut.restoreSession());
    EXPECT_FALSE(afterSignOut.currentUser().has_value());
}

TEST_F(AccountContract, FunctionsAnswerWithDataOrAStatus)
{
    BackendConnection signedOut;  // functions take members' tokens, not the administrator's
    signedOut.connectTo(endpoints_);
    FunctionsService functions(signedOut);
    // Nobody holds that username: no data.
    const QJsonValue nobody = await(functions.call(QStringLiteral("getIDAndDisplayName"),
                                                   {{QStringLiteral("username"), QStringLiteral("nobody-here")}}));
    // An answer without data may arrive as null or as no value at all, and both mean that nobody
    // was found.
    EXPECT_TRUE(nobody.isNull() || nobody.isUndefined());

    const auto statusOf = [&](const QString& name, const QVariantMap& arguments) {
        try {
            await(functions.call(name, arguments));
        } catch (const ClientError& error) {
            return error.codeName();
        }
        return QStringLiteral("<no error>");
    };
    EXPECT_EQ(statusOf(QStringLiteral("noSuchFunction"), {}), QStringLiteral("not-found"));
    // The function exists but needs a member, and this connection carries no token.
    EXPECT_EQ(statusOf(QStringLiteral("sendEmail"), {{QStringLiteral("to"), QStringLiteral("x@example.org")}}),
              QStringLiteral("unauthenticated"));
    EXPECT_EQ(statusOf(QStringLiteral("bad name!"), {}), QStringLiteral("invalid-argument"));
}

}  // namespace
