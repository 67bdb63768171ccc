#include "auth_fixture.h"

#include "app/route_table.h"
#include "app/router.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "auth/verify_email_page.h"
#include "core/value.h"
#include "helpers/message_dialog.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "views/overlay_layer.h"
#include "views/tabs.h"

#include "test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

using core::Value;

class VerifyEmail : public oravel::testing::AuthTest {
protected:
    // The app's routes, with the verification page on short timers.
    void SetUp() override
    {
        AuthTest::SetUp();
        QList<Route> routes = RouteTable::routes();
        for (Route& route : routes) {
            if (route.pattern == Routes::pattern(RouteName::VerifyEmail))
                route.build = [this](const RouteState&) -> QWidget* { return new VerifyEmailPage(timing); };
        }
        router().setRoutes(routes, RouteTable::notFound());
    }

    VerifyEmailPage* open()
    {
        router().go(Routes::verifyEmail());
        return qobject_cast<VerifyEmailPage*>(router().currentPage());
    }

    QString newMember(const QString& email, std::optional<QString> username)
    {
        const QString uid = createMember(email);
        seedProfile(uid, {{QStringLiteral("username"), username ? Value::string(*username) : Value()},
                          {QStringLiteral("displayName"), Value()},
                          {QStringLiteral("status"), Value::string(QStringLiteral("active"))},
                          {QStringLiteral("receiveProductUpdates"), Value::boolean(false)}});
        return uid;
    }

    VerifyEmailPage::Timing timing{50, 400};
};

TEST_F(VerifyEmail, SendsTheMailAndAllowsAResendAfterThePause)
{
    const QString email = address(QStringLiteral("wait"));
    newMember(email, std::nullopt);
    timing.checkIntervalMs = 200;
    VerifyEmailPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->canResendEmail());
    EXPECT_FALSE(page->resendButton()->isEnabled());
    EXPECT_EQ(page->resendButton()->label(), i18n("auth.checkYourEmail"));
    EXPECT_TRUE(page->isChecking());

    ASSERT_TRUE(waitUntil([&] { return mailsTo(email).size() == 1; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("auth.verificationEmailSent"); }));
    ASSERT_TRUE(waitUntil([&] { return page->canResendEmail(); }, 5000));
    EXPECT_TRUE(page->resendButton()->isEnabled());
    EXPECT_EQ(page->resendButton()->label(), i18n("auth.resendVerificationEmail"));

    QTest::mouseClick(page->resendButton(), Qt::LeftButton);
    EXPECT_FALSE(page->canResendEmail());
    EXPECT_TRUE(waitUntil([&] { return mailsTo(email).size() == 2; }, 10000));
    EXPECT_EQ(router().location(), QStringLiteral("/verify-email"));
}

TEST_F(VerifyEmail, AlreadyVerifiedShowsHomeAndSendsNothing)
{
    const QString email = address(QStringLiteral("done"));
    newMember(email, QStringLiteral("done"));
    verifySignedInMember();
    const qsizetype mailsBefore = mailsTo(email).size();
    VerifyEmailPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVerified());
    EXPECT_NE(qobject_cast<Tabs*>(page->body()), nullptr);
    EXPECT_FALSE(page->isChecking());
    QTest::qWait(300);
    EXPECT_EQ(mailsTo(email).size(), mailsBefore);
    EXPECT_EQ(router().location(), QStringLiteral("/verify-email"));
}

TEST_F(VerifyEmail, MovesOnOnceWhenVerified)
{
    const struct {
        const char* name;
        std::optional<QString> username;
        RouteName expected;
        int pages;
    } cases[] = {
        // Gone to: the pages under it are not counted here, as the route's own page is not built yet.
        {"no username", std::nullopt, RouteName::ChooseUsername, -1},
        {"with a username", QStringLiteral("ann"), RouteName::PrivateProfile, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString email = address(QString::fromUtf8(c.name).remove(QLatin1Char(' ')));
        newMember(email, c.username);
        timing.checkIntervalMs = 1;  // checks as close together as they come
        QSignalSpy moves(&router(), &Router::locationChanged);
        VerifyEmailPage* page = open();
        ASSERT_TRUE(waitUntil([&] { return linkIn(email, QStringLiteral("verifyEmail")).isValid(); }, 10000));
        EXPECT_EQ(openLink(linkIn(email, QStringLiteral("verifyEmail"))), 200);
        ASSERT_TRUE(arrivesAt(Routes::pattern(c.expected)));
        QTest::qWait(300);  // any later check would have moved again by now
        EXPECT_EQ(router().location(), Routes::pattern(c.expected));
        if (c.pages > 0) {
            EXPECT_EQ(router().pageCount(), c.pages);
        }
        EXPECT_EQ(moves.count(), 2) << "the verification page, then one move on";
        (void)page;
        signOut();
    }
}

TEST_F(VerifyEmail, CancelDuringAReloadKeepsTheMemberSignedOut)
{
    newMember(address(QStringLiteral("leave")), std::nullopt);
    timing.checkIntervalMs = 1;
    VerifyEmailPage* page = open();
    ASSERT_TRUE(waitUntil([&] { return page->isReloading(); }, 10000));
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    // The reload's answer arrives after the sign-out and must not bring the member back.
    QTest::qWait(500);
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(router().location(), QStringLiteral("/"));
}

TEST_F(VerifyEmail, CancelWhileTheMailIsSendingSignsOut)
{
    newMember(address(QStringLiteral("quick")), std::nullopt);
    timing.checkIntervalMs = 10000;
    VerifyEmailPage* page = open();
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    QTest::qWait(500);
    EXPECT_FALSE(services->accounts().currentUser());
}

TEST_F(VerifyEmail, AFailedSendIsShownAndTheResendStillComesBack)
{
    const QString email = address(QStringLiteral("many"));
    newMember(email, std::nullopt);
    // The service sends a few such mails an hour; use them up.
    for (int i = 0; i < 5; ++i)
        await(services->accounts().sendEmailVerification());
    timing.checkIntervalMs = 10000;
    VerifyEmailPage* page = open();
    ASSERT_TRUE(waitUntil([&] { return router().overlayCount() == 1; }, 10000));
    auto* dialog = qobject_cast<OverlayLayer*>(router().topOverlay());
    ASSERT_NE(dialog, nullptr);
    bool saysWhy = false;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        saysWhy = saysWhy || label->text() == i18n("errors.tooManyAttempts");
    EXPECT_TRUE(saysWhy);
    EXPECT_TRUE(waitUntil([&] { return page->canResendEmail(); }, 5000));
}

}  // namespace
