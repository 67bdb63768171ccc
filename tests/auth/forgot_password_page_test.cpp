/*
 * Follows a member through a forgotten password: from the sign-in form to the reset page, through
 * the mailed link, and back to sign-in with the new password. The tests reach the reset page by
 * clicking the link on the sign-in form, so the typed address and the page stack are part of what
 * is checked. Further cases cover an empty address, which must send nothing, and a stopped
 * backend, which must leave the page as it was.
 */
#include "auth_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "auth/credential_form.h"
#include "auth/email_field.h"
#include "auth/forgot_password_link.h"
#include "auth/forgot_password_page.h"
#include "auth/link_button.h"
#include "platform/backend/account_service.h"
#include "platform/backend/client_error.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "core/value.h"

#include "test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

class ForgotPassword : public oravel::testing::AuthTest {
protected:
    // Takes the route a member takes, by way of the sign-in form's link. The result is null when
    // the click did not lead to the reset page.
    ForgotPasswordPage* openFromSignIn()
    {
        CredentialForm* form = openSignIn();
        QTest::mouseClick(form->forgotPasswordLink()->link(), Qt::LeftButton);
        return qobject_cast<ForgotPasswordPage*>(router().currentPage());
    }
};

// A form page starts in its first field, and the reset page starts with the
// address typed on the sign-in form, so nobody types it twice.
TEST_F(ForgotPassword, TheAddressTypedOnSignInCarriesOverAndEachFormStartsInItsField)
{
    router().go(Routes::home());
    CredentialForm* form = openSignIn();
    ASSERT_NE(form, nullptr);
    // Asks the window for its focus widget rather than the application, because that answer does
    // not depend on the window being active on the desktop.
    ASSERT_TRUE(waitUntil([&] { return app->window()->focusWidget() == form->emailField()->edit(); }))
        << "the sign-in page starts in its address field";
    // The two leading spaces must not reach the reset page, whose field is expected to hold the
    // bare address.
    QTest::keyClicks(form->emailField()->edit(), QStringLiteral("  forgetful@example.org"));
    QTest::mouseClick(form->forgotPasswordLink()->link(), Qt::LeftButton);
    auto* page = qobject_cast<ForgotPasswordPage*>(router().currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->emailField()->text(), QStringLiteral("forgetful@example.org"));
    EXPECT_TRUE(waitUntil([&] { return app->window()->focusWidget() == page->emailField()->edit(); }));

    // Without an address typed, the reset page opens empty.
    router().pop();
    // The sign-in page stayed on the stack under the reset page, so after the pop form still
    // points to the same form, with its old text to clear.
    form->emailField()->edit()->clear();
    QTest::mouseClick(form->forgotPasswordLink()->link(), Qt::LeftButton);
    page = qobject_cast<ForgotPasswordPage*>(router().currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->emailField()->text().isEmpty());
}

TEST_F(ForgotPassword, EmptyAddressSendsNothing)
{
    ForgotPasswordPage* page = openFromSignIn();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(router().location(), QStringLiteral("/forgot-password"));
    EXPECT_EQ(router().pageCount(), 3) << "home, sign-in, reset";
    const qsizetype mailsBefore = outbox().size();  // an external server's holds earlier tests' mail
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    EXPECT_EQ(page->emailField()->messageText(), i18n("auth.warnings.emailAddressRequired"));
    EXPECT_EQ(router().overlayCount(), 0);
    // A mail sent by mistake could arrive a little later, so the outbox is compared only after a
    // short wait.
    QTest::qWait(200);
    EXPECT_EQ(outbox().size(), mailsBefore);
}

TEST_F(ForgotPassword, ResetMailArrivesAndTheNewPasswordWorks)
{
    const QString email = address(QStringLiteral("forgetful"));
    const QString uid = createMember(email);
    seedProfile(uid, {{QStringLiteral("status"), core::Value::string(QStringLiteral("active"))}});
    // The reset has to start from the sign-in page as a guest, so the member just created is
    // signed out first.
    signOut();
    ForgotPasswordPage* page = openFromSignIn();
    ASSERT_NE(page, nullptr);
    // Surrounding spaces (set directly, past the typing filter) are trimmed before sending.
    page->emailField()->edit()->setText(QStringLiteral("  ") + email + QStringLiteral("  "));
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);

    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    // Success drops the sign-in and reset pages from the stack and leaves home alone, so going
    // back cannot return to the used form.
    EXPECT_EQ(router().pageCount(), 1);
    EXPECT_EQ(currentBar(), i18n("auth.resetEmailSent"));
    const QUrl link = linkIn(email, QStringLiteral("resetPassword"));
    ASSERT_TRUE(link.isValid());

    const QString fresh = QStringLiteral("N3w-password!");
    // Plays the part of the web page behind the link: it takes the one-time code from the link's
    // query and puts it with the new password into a form body.
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("mode"), QStringLiteral("resetPassword"));
    form.addQueryItem(QStringLiteral("oobCode"), QUrlQuery(link).queryItemValue(QStringLiteral("oobCode")));
    form.addQueryItem(QStringLiteral("newPassword"), fresh);
    QUrl action = link;
    // A null string removes the query altogether, so the code travels only in the body.
    action.setQuery(QString());
    EXPECT_EQ(openLink(action, form.toString(QUrl::FullyEncoded).toUtf8()), 200);

    // Signing in through the page with the new password works; the old one no longer does.
    CredentialForm* signIn = openSignIn();
    // The old password goes first. Its error must show before the next submit, which uses the same
    // form and would otherwise overlap with this attempt.
    submit(signIn, email, password);
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("errors.wrongCredentials"); }, 15000));
    submit(signIn, email, fresh);
    // The reset link proved the address too, so the member goes on to choose a username.
    EXPECT_TRUE(arrivesAt(QStringLiteral("/choose-username")));
    // Stops the test when nobody is signed in, since the next line dereferences the user.
    ASSERT_TRUE(services->accounts().currentUser());
    EXPECT_TRUE(services->accounts().currentUser()->emailVerified);
}

TEST_F(ForgotPassword, UnreachableServiceKeepsTheAddress)
{
    if (isExternal())
        GTEST_SKIP() << "stops and restarts the in-process backend";
    ForgotPasswordPage* page = openFromSignIn();
    page->emailField()->setText(QStringLiteral("someone@example.org"));
    // Stopped only after the page is open and filled in, so the reset request is the step that
    // meets the missing service.
    services->embedded().stop();
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("general.checkInternet"); }, 20000))
        << currentBar().toStdString();
    EXPECT_EQ(router().location(), QStringLiteral("/forgot-password"));
    EXPECT_EQ(page->emailField()->text(), QStringLiteral("someone@example.org"));
    EXPECT_EQ(router().overlayCount(), 0);
    // Later tests may need the backend. The checks after the stop use EXPECT, not ASSERT, so a
    // failed one still lets the test get here.
    services->embedded().restart();
}

}  // namespace
