/*
 * Opens the email verification page with short timers and checks its mails, its resend button, the
 * single move onward once the address is verified, and what cancelling leaves behind. The fixture
 * replaces the builder of the page's route with one that passes in its own timing, so a test sets
 * the timing first and opens the page afterwards. Members are created signed in and unverified,
 * and the tests verify them by opening the link from the mail. A separate test restarts the
 * embedded backend on one data folder to follow its port.
 */
#include "auth_fixture.h"

#include "app/route_table.h"
#include "app/router.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "auth/verify_email_page.h"
#include "core/value.h"
#include "helpers/message_dialog.h"
#include "platform/backend/account_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "theme/contrast.h"
#include "theme/theme.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/overlay_layer.h"
#include "views/tabs.h"

#include "test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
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
            // The builder captures the fixture and reads `timing` each time a page is built, so a
            // change made in a test reaches the page opened next. The fixture must live as long as
            // these routes are in use.
            if (route.pattern == Routes::pattern(RouteName::VerifyEmail))
                route.build = [this](const RouteState&) -> QWidget* { return new VerifyEmailPage(timing); };
        }
        router().setRoutes(routes, RouteTable::notFound());
    }

    VerifyEmailPage* open()
    {
        router().go(Routes::verifyEmail());
        // Gives null when the router shows a page of another type.
        return qobject_cast<VerifyEmailPage*>(router().currentPage());
    }

    QString newMember(const QString& email, std::optional<QString> username)
    {
        // The account is left signed in, as the verification page needs a member. Passing nullopt
        // stores a username field without a value, which is how a member who still has to choose
        // one looks.
        const QString uid = createMember(email);
        seedProfile(uid, {{QStringLiteral("username"), username ? Value::string(*username) : Value()},
                          {QStringLiteral("displayName"), Value()},
                          {QStringLiteral("status"), Value::string(QStringLiteral("active"))},
                          {QStringLiteral("receiveProductUpdates"), Value::boolean(false)}});
        return uid;
    }

    // Tests change checkIntervalMs before open(): 10000 keeps the periodic check out of the way,
    // and 1 makes it run as often as possible to provoke overlaps.
    VerifyEmailPage::Timing timing{50, 400};
};

TEST_F(VerifyEmail, SendsTheMailAndAllowsAResendAfterThePause)
{
    const QString email = address(QStringLiteral("wait"));
    newMember(email, std::nullopt);
    timing.checkIntervalMs = 200;
    VerifyEmailPage* page = open();
    ASSERT_NE(page, nullptr);
    // Resending is blocked from the start, before the first mail is known to have arrived.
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
    // Follows the click without a wait: the button has to lock at once, or a second click could
    // send another mail.
    EXPECT_FALSE(page->canResendEmail());
    EXPECT_TRUE(waitUntil([&] { return mailsTo(email).size() == 2; }, 10000));
    EXPECT_EQ(router().location(), QStringLiteral("/verify-email"));
}

// The waiting page says where mail goes when the backend runs in the app,
// and its disabled "Check your inbox" reads as faint text, not as a button.
TEST_F(VerifyEmail, TheWaitingPageShowsTheLocalMailboxAndADisabledButtonLooksLikeText)
{
    if (isExternal())
        GTEST_SKIP() << "the Local mailbox is the in-app backend's";
    newMember(address(QStringLiteral("inbox")), std::nullopt);
    // A long interval, so that no periodic check changes the page while it is being examined.
    timing.checkIntervalMs = 10000;
    VerifyEmailPage* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->mailboxButton(), nullptr);
    EXPECT_EQ(page->mailboxButton()->text(), i18n("auth.openLocalMailbox"));
    EXPECT_EQ(page->mailboxButton()->accessibleName(), i18n("auth.openLocalMailbox"));
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("localMailboxNote")), nullptr);

    AuthActionButton* resend = page->resendButton();
    ASSERT_FALSE(resend->isEnabled());
    // Grabs the button's area from the page and not from the button alone, so that an unfilled
    // button shows the page's background behind it.
    const QImage shot = page->grab(QRect(resend->mapTo(page, QPoint(0, 0)), resend->size())).toImage();
    const QColor page_ = Theme::tokens().background;
    // Looks at the middle of the button's width, two pixels below its top edge, where a fill would
    // show.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2).rgb(), page_.rgb()) << "no fill behind the words";
    QLabel* words = nullptr;
    for (QLabel* label : resend->findChildren<QLabel*>())
        if (label->text() == i18n("auth.checkYourEmail"))
            words = label;
    ASSERT_NE(words, nullptr);
    // Polishing applies the style, which can change the palette; read before that, the colour
    // might not be the one that is drawn.
    words->ensurePolished();
    const QColor ink = words->palette().color(QPalette::WindowText);
    // The ratios below describe the colour as it is given. A see-through ink would blend with the
    // page and look fainter than they say.
    EXPECT_EQ(ink.alpha(), 255);
    // Large words: 3:1 keeps them legible; fainter than the page's text,
    // they read as switched off.
    EXPECT_GE(ContrastRatio::between(ink, page_), Contrast::largeText);
    EXPECT_LT(ContrastRatio::between(ink, page_), ContrastRatio::between(Theme::tokens().onSurface, page_));
}

// The embedded backend keeps its port in its data folder, so links mailed by
// an earlier run still lead to it; only a port taken meanwhile is replaced.
TEST(EmbeddedBackendPort, ThePortIsKeptAcrossRestartsAndReplacedOnlyWhenTaken)
{
    // This folder is all that the four backends below have in common, so a port that survives must
    // have been stored in it.
    QTemporaryDir data;
    int first = 0;
    {
        // The inner scope ends this backend before the next one starts; otherwise the port would
        // be taken by the test's own first run.
        EmbeddedBackend backend(data.path());
        first = backend.port();
        ASSERT_GT(first, 0);
    }
    {
        EmbeddedBackend again(data.path());
        EXPECT_EQ(again.port(), first);
    }
    QTcpServer squatter;
    // Occupies the stored port, so that the next backend cannot listen on it.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, quint16(first)));
    int second = 0;
    {
        EmbeddedBackend moved(data.path());
        second = moved.port();
        EXPECT_NE(second, first);
    }
    squatter.close();
    // The first port is free again by now, so a backend that had not stored its replacement would
    // go back to it. Getting `second` shows that the new port was written down.
    EmbeddedBackend kept(data.path());
    EXPECT_EQ(kept.port(), second) << "the new port is the one kept from then on";
}

TEST_F(VerifyEmail, AlreadyVerifiedShowsHomeAndSendsNothing)
{
    const QString email = address(QStringLiteral("done"));
    newMember(email, QStringLiteral("done"));
    verifySignedInMember();
    // Verifying the member may already have sent a mail, so the count is compared with this one
    // and not with zero.
    const qsizetype mailsBefore = mailsTo(email).size();
    VerifyEmailPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVerified());
    EXPECT_NE(qobject_cast<Tabs*>(page->body()), nullptr);
    EXPECT_FALSE(page->isChecking());
    // That nothing is sent cannot be waited for, so some time passes with events running before
    // the count is read again.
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
        // Starts before open(), so that the move to the verification page is counted as the first.
        // A new spy for each row keeps the counts apart, as the router is shared.
        QSignalSpy moves(&router(), &Router::locationChanged);
        VerifyEmailPage* page = open();
        ASSERT_TRUE(waitUntil([&] { return linkIn(email, QStringLiteral("verifyEmail")).isValid(); }, 10000));
        EXPECT_EQ(openLink(linkIn(email, QStringLiteral("verifyEmail"))), 200);
        ASSERT_TRUE(arrivesAt(Routes::pattern(c.expected)));
        QTest::qWait(300);  // any later check would have moved again by now
        EXPECT_EQ(router().location(), Routes::pattern(c.expected));
        // A row with -1 skips this check. The 2 of the other row stands for home with the profile
        // on top.
        if (c.pages > 0) {
            EXPECT_EQ(router().pageCount(), c.pages);
        }
        // The verification page, then one move on (for the profile: home, then the profile on top).
        EXPECT_EQ(moves.count(), c.pages > 0 ? 3 : 2);
        (void)page;
        signOut();
    }
}

// Once verified, the waiting page stayed under the profile, and its Cancel
// there signed the member out and cleared every preference.
TEST_F(VerifyEmail, OnceVerifiedNoWaitingPageStaysUnderTheProfile)
{
    const QString email = address(QStringLiteral("done"));
    newMember(email, QStringLiteral("ann"));
    // A QPointer turns null when its page is deleted, which is how the test learns that the page
    // is gone; a plain pointer would be left dangling.
    QPointer<VerifyEmailPage> page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return linkIn(email, QStringLiteral("verifyEmail")).isValid(); }, 10000));
    EXPECT_EQ(openLink(linkIn(email, QStringLiteral("verifyEmail"))), 200);
    ASSERT_TRUE(arrivesAt(Routes::pattern(RouteName::PrivateProfile)));
    EXPECT_TRUE(waitUntil([&] { return page.isNull(); })) << "the waiting page is gone";
    // Going back from the profile has to reveal home, with the member still signed in, and not the
    // page whose Cancel signs out.
    EXPECT_TRUE(router().back());
    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    EXPECT_TRUE(services->accounts().currentUser());
}

// Cancelling a verification is no explicit sign-out: the device's theme,
// language and map choice and the drafts stay; only the member's kept
// profile goes.
TEST_F(VerifyEmail, CancelSignsOutKeepingTheDevicesChoicesAndDrafts)
{
    newMember(address(QStringLiteral("undecided")), std::nullopt);
    PreferenceStore& preferences = services->preferences();
    preferences.setString(ThemeChangeNotifier::themeModeKey, QStringLiteral("dark"));
    preferences.setString(Localization::savedLanguageKey, QStringLiteral("de"));
    preferences.setString(QStringLiteral("draftBodyOfbugReport"), QStringLiteral("The map opens twice."));
    // The content does not matter here, as only the presence of the key is checked at the end.
    preferences.setString(UserProfilePreferences::key, QStringLiteral("{}"));
    timing.checkIntervalMs = 10000;
    VerifyEmailPage* page = open();
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    // Checked right after the click, so the sign-out may not be put off until some answer arrives.
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    EXPECT_EQ(preferences.getString(ThemeChangeNotifier::themeModeKey), QStringLiteral("dark"));
    EXPECT_EQ(preferences.getString(Localization::savedLanguageKey), QStringLiteral("de"));
    EXPECT_EQ(preferences.getString(QStringLiteral("draftBodyOfbugReport")), QStringLiteral("The map opens twice."));
    EXPECT_FALSE(preferences.contains(UserProfilePreferences::key));
}

TEST_F(VerifyEmail, CancelDuringAReloadKeepsTheMemberSignedOut)
{
    newMember(address(QStringLiteral("leave")), std::nullopt);
    timing.checkIntervalMs = 1;
    VerifyEmailPage* page = open();
    // The click has to fall between a reload's start and its answer. With checks 1 ms apart, such
    // a moment comes soon, and the wait ends as soon as it sees one.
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
    // Clicks directly after opening, with no wait for the mail, so that the cancel comes while the
    // page is still at its first task.
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    // Leaves time for a late answer to the send, which must not undo the sign-out.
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
    // The failure comes as a dialog over the page, so the overlay count is what tells that it is
    // there.
    ASSERT_TRUE(waitUntil([&] { return router().overlayCount() == 1; }, 10000));
    auto* dialog = qobject_cast<OverlayLayer*>(router().topOverlay());
    ASSERT_NE(dialog, nullptr);
    bool saysWhy = false;
    // The dialog holds several labels at most one of which needs to match, so the result stays
    // true once the reason has been found.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        saysWhy = saysWhy || label->text() == i18n("errors.tooManyAttempts");
    EXPECT_TRUE(saysWhy);
    // A refused send must not lock the button for good: the pause has to end as it does after a
    // mail that went out.
    EXPECT_TRUE(waitUntil([&] { return page->canResendEmail(); }, 5000));
}

}  // namespace
