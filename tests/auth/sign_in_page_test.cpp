/*
 * Submits the sign-in and sign-up forms to a running backend and checks where each attempt ends:
 * the route reached, the message shown, the kept profile and the signed-in user. A typical test
 * creates an account, seeds its profile document, signs out, opens the page and submits the form.
 * The answer comes later, so a test waits for its outcome before reading the rest of the state
 * once. Accounts are set up while signed in and must be signed out again before the form is
 * opened. The deletion tests build on the same helpers and add a movable deletion date, and the
 * last test follows the keyboard focus instead of an attempt.
 */
#include "auth_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "helpers/message_bars.h"
#include "app/routes.h"
#include "auth/alt_auth_action.h"
#include "auth/auth_action_button.h"
#include "auth/credential_form.h"
#include "auth/email_field.h"
#include "auth/forgot_password_link.h"
#include "auth/link_button.h"
#include "auth/password_field.h"
#include "auth/sign_in_or_up_page.h"
#include "auth/signin.h"
#include "auth/signup.h"
#include "backend/document_store.h"
#include "backend/mail/mail_address.h"
#include "backend/mail/mail_message.h"
#include "core/timestamp.h"
#include "platform/backend/embedded_backend.h"
#include "platform/system/plugin_registry.h"
#include "platform/backend/account_service.h"
#include "platform/backend/functions_service.h"
#include "platform/l10n/localization.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/user_profile_store.h"

#include "test_support.h"

#include <QLineEdit>
#include <QToolButton>
#include <QTest>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

using core::Value;

class SignInPage : public oravel::testing::AuthTest {
protected:
    // A member with a profile, signed out again.
    QString member(const QString& email, bool verified, const core::ValueMap& profile)
    {
        const QString uid = createMember(email);
        // Verifying and seeding happen while the new account is still signed in. The sign-out
        // comes last, so that the form under test starts with nobody signed in.
        if (verified)
            verifySignedInMember();
        seedProfile(uid, profile);
        signOut();
        return uid;
    }

    // A null pointer gives a field without a value, while "" gives an empty string, so a test can
    // ask for either. For example, profile("cy", nullptr) stores the username "cy" and a
    // displayName that has no value.
    static core::ValueMap profile(const char* username, const char* displayName)
    {
        return {{QStringLiteral("username"), username ? Value::string(QString::fromUtf8(username)) : Value()},
                {QStringLiteral("displayName"), displayName ? Value::string(QString::fromUtf8(displayName)) : Value()},
                {QStringLiteral("status"), Value::string(QStringLiteral("active"))},
                {QStringLiteral("receiveProductUpdates"), Value::boolean(false)}};
    }

    // Null while a page of another type is current, so use it only when the sign-in page is
    // showing.
    SignInOrUpPage* page() const { return qobject_cast<SignInOrUpPage*>(router().currentPage()); }
};

TEST_F(SignInPage, RoutesByVerificationUsernameAndDisplayName)
{
    // Each row lacks at most one thing, so the route can be put down to it. The unverified member
    // has both names, which shows that verification is looked at before a complete profile leads
    // home.
    const struct {
        const char* name;
        bool verified;
        const char* username;
        const char* displayName;
        RouteName expected;
        bool pushed;
    } cases[] = {
        {"unverified", false, "ann", "Ann", RouteName::VerifyEmail, false},
        {"no username", true, "", "Bo", RouteName::ChooseUsername, false},
        {"no display name", true, "cy", nullptr, RouteName::PrivateProfile, true},
        {"complete", true, "dee", "Dee", RouteName::Home, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an account of its own, so its name goes into the address without the
        // spaces: "no username" becomes address("nousername").
        const QString email = address(QString::fromUtf8(c.name).remove(QLatin1Char(' ')));
        const QString uid = member(email, c.verified, profile(c.username, c.displayName));
        CredentialForm* form = openSignIn();
        ASSERT_NE(qobject_cast<Signin*>(form), nullptr);
        // Counted once the sign-in page is open, so a pushed page shows as exactly one more,
        // whatever lies underneath.
        const int pagesBefore = router().pageCount();
        submit(form, email, password);
        EXPECT_TRUE(arrivesAt(Routes::pattern(c.expected))) << router().location().toStdString();
        // The pushed profile sits on the sign-in page; the pages that exist replace the stack.
        if (c.pushed) {
            EXPECT_EQ(router().pageCount(), pagesBefore + 1);
        } else if (c.expected != RouteName::ChooseUsername) {
            EXPECT_EQ(router().pageCount(), 1);
        }
        // Stops the test here when no profile was kept, as the next line would otherwise
        // dereference nothing.
        ASSERT_TRUE(UserProfilePreferences::profile());
        EXPECT_EQ(UserProfilePreferences::profile()->id, uid);
        // The next row creates another account and has to begin signed out.
        signOut();
    }
}

TEST_F(SignInPage, MissingProfileDocumentRoutesByTheKeptProfile)
{
    // No profile document is seeded for this account, so the route has to come from the profile
    // kept in the preferences. It carries the member's uid and both names and the account is
    // verified, which together lead home.
    const QString email = address(QStringLiteral("kept"));
    const QString uid = createMember(email);
    verifySignedInMember();
    await(services->accounts().signOut());  // the kept profile stays
    UserProfile kept;
    kept.id = uid;
    kept.username = QStringLiteral("kept");
    kept.displayName = QStringLiteral("Kept");
    kept.status = QStringLiteral("active");
    // Saved after the sign-out, so that nothing done while signing out can alter it.
    UserProfilePreferences::saveToPreferences(kept);

    submit(openSignIn(), email, password);
    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    // Compares the whole profile, so a sign-in that rewrote even one kept field would fail here.
    EXPECT_EQ(UserProfilePreferences::profile(), kept);
}

TEST_F(SignInPage, NoProfileAtAllIsReportedAndTheFormStays)
{
    // This test neither seeds a document nor saves a profile, so the sign-in is accepted but there
    // is nothing to choose a route by.
    const QString email = address(QStringLiteral("bare"));
    createMember(email);
    signOut();
    CredentialForm* form = openSignIn();
    submit(form, email, password);
    // Both conditions must hold at the same moment: the message alone could already show while the
    // form is still busy.
    EXPECT_TRUE(waitUntil([&] { return !form->isBusy() && currentBar() == i18n("general.somethingWentWrong"); }, 15000))
        << currentBar().toStdString();
    EXPECT_EQ(router().location(), QStringLiteral("/sign-in-or-up"));
    // No overlay may be left lying over the form, or the member could not try again.
    EXPECT_EQ(router().overlayCount(), 0);
}

TEST_F(SignInPage, AddressAndPasswordReachTheServiceTrimmed)
{
    const QString email = address(QStringLiteral("trim"));
    member(email, true, profile("trim", "Trim"));
    CredentialForm* form = openSignIn();
    // Set directly: the typing filter would have removed these spaces already.
    submit(form, QStringLiteral("  ") + email + QStringLiteral(" "), QStringLiteral(" ") + password + QStringLiteral("  "));
    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    // The account was made with the plain address and password, so getting this far means that the
    // spaces around both were dropped on the way.
    ASSERT_TRUE(services->accounts().currentUser());
    EXPECT_EQ(services->accounts().currentUser()->email, email);
}

TEST_F(SignInPage, WrongPasswordAndUnknownAddressReadAlikeInTheMembersLanguage)
{
    const QString known = address(QStringLiteral("known"));
    member(known, true, profile("known", "Known"));
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    // One expected text serves both addresses, so the answer does not tell which of them has an
    // account.
    const QString expected = Localization::instance().text(QStringLiteral("errors.wrongCredentials"));
    // Guards against a silent fallback: if the German text were missing and the English one came
    // back, the comparisons below would pass without proving anything about the language.
    ASSERT_NE(expected, QStringLiteral("The email address or password is incorrect."));
    for (const QString& email : {known, address(QStringLiteral("nobody"))}) {
        SCOPED_TRACE(email.toStdString());
        CredentialForm* form = openSignIn();
        // The first round leaves its message behind. The second round expects the same text, so a
        // bar still showing could end its wait before the new answer is in.
        app->messageBars().hideCurrent();
        submit(form, email, QStringLiteral("Wr0ng-password!"));
        EXPECT_TRUE(waitUntil([&] { return !form->isBusy() && currentBar() == expected; }, 15000))
            << currentBar().toStdString();
        // The form stays, with what was typed, and the progress dialog is gone.
        EXPECT_EQ(router().location(), Routes::pattern(RouteName::SignInOrUp));
        EXPECT_EQ(form->emailField()->text(), email);
        EXPECT_EQ(router().overlayCount(), 0);
        EXPECT_FALSE(services->accounts().currentUser());
    }
}

TEST_F(SignInPage, ThrottledSignInSaysSo)
{
    const QString email = address(QStringLiteral("throttled"));
    member(email, true, profile("thr", "Thr"));
    // Ten failures in a row, at once, so the server's growing hold-back overlaps.
    auto fail = [](AccountService& accounts, QString address) -> QCoro::Task<> {
        try {
            co_await accounts.signIn(address, QStringLiteral("Wr0ng-password!"));
        } catch (...) {
        }
    };
    int done = 0;
    for (int i = 0; i < 10; ++i) {
        // The lambda captures nothing, since a coroutine does not keep its closure alive; what it
        // needs comes in as parameters. The task is moved into the coroutine, but the counter
        // stays a reference to `done`, which therefore has to outlive all ten attempts.
        [](QCoro::Task<> task, int& counter) -> QCoro::Task<> {
            co_await std::move(task);
            ++counter;
        }(fail(services->accounts(), email), done);
    }
    // The counter reaches 10 only when every attempt has ended, so the form's own attempt does not
    // run among them.
    ASSERT_TRUE(waitUntil([&] { return done == 10; }, 30000));

    CredentialForm* form = openSignIn();
    submit(form, email, password);  // the right password, too late
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("errors.tooManyAttempts"); }, 15000))
        << currentBar().toStdString();
    // The password was right, so an empty user shows that the refusal was upheld and not merely
    // announced.
    EXPECT_FALSE(services->accounts().currentUser());
}

TEST_F(SignInPage, InvalidFormSendsNothing)
{
    CredentialForm* form = openSignIn();
    // An empty address and a password of five letters break one rule each. The checks below follow
    // without a wait, so the form has to answer by itself, with both warnings at once and not just
    // the first.
    submit(form, QString(), QStringLiteral("short"));
    EXPECT_EQ(form->emailField()->messageText(), i18n("auth.warnings.emailAddressRequired"));
    EXPECT_EQ(form->passwordField()->messageText(), i18n("auth.warnings.passwordTooShort"));
    EXPECT_FALSE(form->isBusy());
    EXPECT_EQ(router().overlayCount(), 0);
}

TEST_F(SignInPage, SignedInVisitorIsSentOnFromEitherForm)
{
    // The account stays signed in and unverified, which both halves of this test rely on.
    createMember(address(QStringLiteral("already")));
    // Home goes first, so that the sign-in page is opened on top of a page the visitor can be sent
    // back to.
    router().go(Routes::home());
    router().open(Routes::signInOrUp());
    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));

    // The sign-up form (shown on its own here: the sign-in form it is
    // switched to from would have sent the member away) goes to verification.
    place(new Signup([] {}));
    // The same unverified account ends on two different routes, depending on which form finds it:
    // home from sign-in, verification from sign-up.
    EXPECT_TRUE(arrivesAt(QStringLiteral("/verify-email")));
}

TEST_F(SignInPage, SignUpVerifyAndMoveOnToUsername)
{
    CredentialForm* form = openSignIn();
    // Clicks the link a visitor would use, where other tests call toggle() directly.
    QTest::mouseClick(form->altAction()->action(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Signup*>(page()->form()) != nullptr; }));
    // Switching puts a different form on the page, so the pointer from openSignIn() must not be
    // used for what follows.
    form = page()->form();

    const QString email = address(QStringLiteral("newcomer"));
    submit(form, email, password);
    ASSERT_TRUE(arrivesAt(QStringLiteral("/verify-email")));

    // The first profile was written and kept.
    const QString uid = services->accounts().currentUser()->uid;
    // Reads the document back from the store, while the checks on UserProfilePreferences below
    // cover the kept copy. Sign-up has to write both.
    const auto stored = await(UserProfileStore::get(uid));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, QStringLiteral("active"));
    EXPECT_FALSE(stored->username);
    EXPECT_FALSE(stored->receiveProductUpdates);
    ASSERT_TRUE(UserProfilePreferences::profile());
    EXPECT_EQ(UserProfilePreferences::profile()->id, uid);

    // The verification mail arrives in the outbox; its link verifies.
    ASSERT_TRUE(waitUntil([&] { return linkIn(email, QStringLiteral("verifyEmail")).isValid(); }, 15000));
    EXPECT_EQ(openLink(linkIn(email, QStringLiteral("verifyEmail"))), 200);
    // The page's own check notices, and moves on to the username choice.
    EXPECT_TRUE(arrivesAt(QStringLiteral("/choose-username"), 15000));
}

TEST_F(SignInPage, SignUpWithATakenAddressStaysWithAMessage)
{
    const QString taken = address(QStringLiteral("taken"));
    // Creating the account is what takes the address. The sign-up below then has to fail without
    // leaving the page or losing the typed address.
    createMember(taken);
    signOut();
    CredentialForm* form = openSignIn();
    page()->toggle();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Signup*>(page()->form()) != nullptr; }));
    form = page()->form();
    submit(form, taken, password);
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("errors.emailInUse"); }, 15000)) << currentBar().toStdString();
    EXPECT_EQ(router().location(), QStringLiteral("/sign-in-or-up"));
    EXPECT_EQ(form->emailField()->text(), taken);
    EXPECT_EQ(router().overlayCount(), 0);
}

// Deletion as the member asks for it, then its date moved back as if it had
// happened that many whole days (and an hour) before `now`.
class DeletedAccount : public SignInPage {
protected:
    QString deletedMember(const QString& email, int daysAgo, const QDateTime& now)
    {
        const QString uid = createMember(email);
        verifySignedInMember();
        seedProfile(uid, profile("gone", "Gone"));
        // The server function runs first, while the member is signed in and the profile still
        // active. The second seeding then writes the profile again with the chosen date, so
        // swapping the two would lose that date.
        await(serverFunctionsCall(uid));
        core::ValueMap deleted = profile("gone", "Gone");
        deleted[QStringLiteral("status")] = Value::string(QStringLiteral("deleted"));
        // The extra hour puts the deletion clearly past the whole day. With daysAgo 30 it lies 30
        // days and 1 hour before `now`, which still counts as 30 whole days; with 31 it lies 31
        // days and 1 hour before.
        deleted[QStringLiteral("dateDeleted")] =
            Value::timestamp(core::Timestamp::fromDateTime(now.addDays(-daysAgo).addSecs(-3600)));
        seedProfile(uid, deleted);
        signOut();
        return uid;
    }
    QCoro::Task<> serverFunctionsCall(QString uid);
};

// Takes the uid by value, so that the coroutine owns it while it waits for the server.
QCoro::Task<> DeletedAccount::serverFunctionsCall(QString uid)
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("uid"), uid);
    co_await PluginRegistry::global().require<FunctionsService>().call(
        QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), std::move(arguments));
}

TEST_F(DeletedAccount, RestoredAtThirtyDaysWithAMailToTheMember)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString email = address(QStringLiteral("back"));
    const QString uid = deletedMember(email, 30, now);
    CredentialForm* form = openSignIn();
    // The form gets the same `now` the deletion date was counted from, so it sees an age of
    // exactly 30 days and 1 hour however long the test takes.
    qobject_cast<Signin*>(form)->setClock([now] { return now; });
    submit(form, email, password);

    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    ASSERT_TRUE(services->accounts().currentUser());
    const auto restored = await(UserProfileStore::get(uid));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->status, QStringLiteral("active"));
    EXPECT_FALSE(restored->dateDeleted);

    const auto mails = mailsTo(email);
    ASSERT_FALSE(mails.isEmpty());
    // The verification mail went to the same address earlier, so the last mail is the one to look
    // at.
    const auto& mail = mails.last();
    EXPECT_EQ(mail.subject, i18n("emails.accountRestoredEmailSubject"));
    EXPECT_EQ(mail.body.trimmed(), i18n("emails.accountRestoredEmailBody").trimmed());
    EXPECT_EQ(backend::MailAddress::ofMailbox(mail.replyTo).value_or(QString()), QStringLiteral("support@oravel.localhost"));
}

TEST_F(DeletedAccount, RefusedAtThirtyOneDaysAndSignedOut)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString email = address(QStringLiteral("late"));
    const QString uid = deletedMember(email, 31, now);
    CredentialForm* form = openSignIn();
    qobject_cast<Signin*>(form)->setClock([now] { return now; });
    submit(form, email, password);

    // Back to the page under the sign-in page, signed out, with the reason.
    EXPECT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/") && router().pageCount() == 1; }, 15000));
    EXPECT_EQ(currentBar(), i18n("auth.accountDeleted"));
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(router().overlayCount(), 0);
    EXPECT_TRUE(mailsTo(email).size() == 1) << "only the verification mail";  // no restore mail
    // Nothing was restored.
    const auto stored = storedDocument(QStringLiteral("userProfiles/") + uid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fields.value(QStringLiteral("status")).toString(), QStringLiteral("deleted"));
}

}  // namespace

namespace {

// The controls Tab reaches after `from`, in order, up to `count` of them.
QList<QWidget*> tabChainFrom(QWidget* from, int count)
{
    QList<QWidget*> chain;
    QWidget* at = from;
    while (chain.size() < count) {
        // The focus chain is a ring that also runs through hidden and disabled widgets. Coming
        // back to `from` ends the walk; without that check, a window with fewer than `count` stops
        // would keep the loop going forever.
        at = at->nextInFocusChain();
        if (at == from)
            break;
        // The focus policy is a set of flags. Testing the Tab bit accepts StrongFocus as well,
        // which includes it, and leaves out ClickFocus, which does not.
        if (at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
            chain << at;
    }
    return chain;
}

TEST_F(SignInPage, TabFollowsTheFormInReadingOrderAndEveryControlIsNamed)
{
    router().go(Routes::home());
    router().open(Routes::signInOrUp());
    page()->toggle();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Signup*>(page()->form()) != nullptr; }));
    CredentialForm* form = page()->form();
    // The walk skips hidden widgets, so it may start only once the new form is visible.
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    // Someone choosing a password has none to forget: no link for it here.
    EXPECT_FALSE(form->forgotPasswordLink()->isVisible());
    const QList<QWidget*> expected{form->emailField()->edit(), form->passwordField()->edit(),
                                   form->passwordField()->visibilityToggle(), form->actionButton()};
    // Asks for one stop more than the four expected, so that last() is the terms notice. If only
    // four are found, the loop still passes and the check on last() fails.
    const QList<QWidget*> chain = tabChainFrom(form->altAction()->action(), int(expected.size()) + 1);
    // A shorter chain would make chain[i] read past its end, so the test stops here instead.
    ASSERT_GE(chain.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(chain[i], expected[i]) << "stop " << i << ": " << chain[i]->metaObject()->className();
    // The terms notice's links come next.
    EXPECT_EQ(chain.last()->objectName(), QStringLiteral("termsOfServiceNotice"));

    // The link that switches forms is the starting point and so not part of `expected`; it is
    // added here because it needs a name too.
    for (QWidget* control : QList<QWidget*>{form->altAction()->action()} + expected)
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
    EXPECT_EQ(form->emailField()->edit()->accessibleName(), i18n("auth.emailAddress"));

    page()->toggle();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Signin*>(page()->form()) && page()->form()->isVisible(); }));
    EXPECT_TRUE(page()->form()->forgotPasswordLink()->isVisible()) << "signing in, the link is offered";
}

}  // namespace
