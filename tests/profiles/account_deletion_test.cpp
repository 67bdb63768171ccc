/*
 * Runs account deletion through the real page: a member is signed in, the delete button is
 * pressed, its dialog is answered, and the tests then look at the stored profile, the mails sent,
 * the local preferences and the message bar. Restoring is tested by moving the stored deletion
 * date back and signing in again with a fixed clock. openDeleteButton has to come first in a test,
 * because it sets the uid from which the other helpers build the profile's path.
 */
#include "profiles_fixture.h"

#include "app/app.h"
#include "app/routes.h"
#include "auth/credential_form.h"
#include "auth/signin.h"
#include "core/timestamp.h"
#include "helpers/call_send_mail.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/map_preferences.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/user_profile_store.h"
#include "user_profiles/pages/private_user_profile_page.h"
#include "user_profiles/views/delete_account_button.h"
#include "theme/contrast.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"

#include "test_support.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;
using core::Value;

namespace {

class AccountDeletion : public oravel::testing::ProfilesTest {
protected:
    // Returns null when the page does not open or its button has not appeared within 10 seconds.
    // The check in here is an EXPECT, which does not stop the test, so each caller asserts the
    // pointer before using it.
    DeleteAccountButton* openDeleteButton(const QString& email)
    {
        uid = signedInMember(email, QStringLiteral("Gone.Soon"), QStringLiteral("Gone Soon"));
        auto* page = openAt<PrivateUserProfilePage>(Routes::privateProfile());
        EXPECT_TRUE(page && waitUntil([&] { return page->deleteAccount() != nullptr; }, 10000));
        return page ? page->deleteAccount() : nullptr;
    }

    // Presses the button and answers the dialog with the named button.
    void deleteAnswering(DeleteAccountButton* button, const QString& answerName)
    {
        button->button()->click();
        // The dialog may open a moment after the click, so its answer button is looked up once the
        // overlay is there. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(waitUntil([&] { return OverlayStack::of(button).count() == 1; }));
        auto* answer = OverlayStack::of(button).top()->findChild<QPushButton*>(answerName);
        ASSERT_TRUE(answer);
        answer->click();
    }

    // Reads the stored profile document rather than the copy in the preferences, so it still works
    // after the member is signed out.
    QString profileStatus() const { return storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("status")); }

    // Moves the deletion back as if it had happened that many days (and an hour) ago.
    void deletedDaysAgo(int days, const QDateTime& now)
    {
        // Takes the complete stored fields and changes one, so that the seeded profile keeps its
        // "deleted" status and everything else. The profile must already exist.
        auto fields = stored(QStringLiteral("userProfiles/") + uid)->fields;
        // The extra hour keeps the age clear of a whole-day boundary: 29 gives 29 days and 1 hour,
        // still inside thirty days, and 31 gives 31 days and 1 hour, well past them.
        fields[QStringLiteral("dateDeleted")] =
            Value::timestamp(core::Timestamp::fromDateTime(now.addDays(-days).addSecs(-3600)));
        seedProfile(uid, fields);
    }

    void signInAt(const QString& email, const QDateTime& now)
    {
        CredentialForm* form = openSignIn();
        ASSERT_TRUE(form);
        // The form gets the same instant that deletedDaysAgo counted from, so the account's age
        // does not depend on how long the test takes. It must be set before submit.
        qobject_cast<Signin*>(form)->setClock([now] { return now; });
        submit(form, email, password);
    }

    // Set by openDeleteButton; profileStatus and deletedDaysAgo are meaningless before that.
    QString uid;
};

TEST_F(AccountDeletion, AnsweringNoOrClickingOutsideChangesNothing)
{
    DeleteAccountButton* button = openDeleteButton(QStringLiteral("keep@example.org"));
    ASSERT_TRUE(button);
    deleteAnswering(button, QStringLiteral("deleteAccountNo"));
    // The second round opens the question again and closes it without pressing either answer.
    button->button()->click();
    ASSERT_TRUE(waitUntil([&] { return OverlayStack::of(button).count() == 1; }));
    OverlayStack::of(button).dismissTop();
    // The expected result is that nothing happens, so there is no condition to wait for; the pause
    // gives a wrongly started deletion time to show.
    QTest::qWait(200);
    EXPECT_EQ(profileStatus(), QStringLiteral("active"));
    EXPECT_TRUE(services->accounts().currentUser());
    EXPECT_FALSE(button->isDeleting());
    EXPECT_EQ(mailsTo(QStringLiteral("keep@example.org")).size(), 1) << "only the verification mail";
}

// The button reads as a danger in both themes, in the same red, with its
// label clear on it and its edge clear of the page; Escape on its question
// answers no.
TEST_F(AccountDeletion, TheButtonIsTheSameDangerRedInBothThemes)
{
    DeleteAccountButton* button = openDeleteButton(QStringLiteral("red@example.org"));
    ASSERT_NE(button, nullptr);
    QList<QRgb> fills;
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        Theme::instance().apply(*theme);
        // Lets pending style and paint events run, so the picture shows the theme just applied.
        QCoreApplication::processEvents();
        const QImage shot = button->button()->grab().toImage();
        // In the middle column, row 0 is the button's edge and row 3 is its fill, above the label,
        // so no letter is sampled by mistake.
        const QColor fill = shot.pixelColor(shot.width() / 2, 3);
        const QColor edge = shot.pixelColor(shot.width() / 2, 0);
        fills << fill.rgb();
        EXPECT_GE(ContrastRatio::between(theme->onDanger, fill), 4.5) << theme->dark;
        EXPECT_GE(ContrastRatio::between(edge, theme->background), 3.0) << theme->dark;
        EXPECT_NE(fill, theme->primary) << theme->dark;
    }
    EXPECT_EQ(fills.first(), fills.last());
    // Equal fills alone would also pass for two equal greys. Red must be more than twice blue:
    // with a blue of 50, red has to be at least 101.
    EXPECT_GT(QColor(fills.first()).red(), 2 * QColor(fills.first()).blue());
    // The theme belongs to a shared instance, so it is put back to light for whatever runs next.
    Theme::instance().apply(lightThemeData());

    button->button()->click();
    auto& overlays = OverlayStack::of(button);
    ASSERT_TRUE(waitUntil([&] { return overlays.count() == 1; }));
    auto* no = overlays.top()->findChild<QPushButton*>(QStringLiteral("deleteAccountNo"));
    EXPECT_EQ(button->window()->focusWidget(), no) << "the safe answer has the focus";
    QTest::keyClick(overlays.top(), Qt::Key_Escape);
    // Checked without waiting, so Escape has to close the question within the key event itself.
    EXPECT_EQ(overlays.count(), 0);
    EXPECT_TRUE(services->accounts().currentUser().has_value()) << "nothing was deleted";
}

TEST_F(AccountDeletion, DeletesMailsSignsOutClearsEveryPreferenceAndRestoresWithinThirtyDays)
{
    DeleteAccountButton* button = openDeleteButton(QStringLiteral("leaving@example.org"));
    ASSERT_TRUE(button);
    // These entries give the clearing something to remove; without them the later check for an
    // empty key list would prove little.
    services->preferences().setString(QStringLiteral("themeMode"), QStringLiteral("dark"));
    services->preferences().setString(QStringLiteral("draftBodyOfResponse_p1"), QStringLiteral("unsent"));
    MapPreferences::saveToPreferences(MapPreferences::googleMaps);

    deleteAnswering(button, QStringLiteral("deleteAccountYes"));
    // Waits for both the sign-out and the move to the home page, since either one alone could be
    // seen while the deletion is still finishing.
    ASSERT_TRUE(waitUntil([&] { return !services->accounts().currentUser() && router().location() == QStringLiteral("/"); },
                          15000));
    EXPECT_EQ(profileStatus(), QStringLiteral("deleted"));
    const auto mails = mailsTo(QStringLiteral("leaving@example.org"));
    ASSERT_FALSE(mails.isEmpty());
    // The verification mail went to the same address earlier, so the newest mail is the one to
    // compare.
    EXPECT_EQ(mails.last().subject, i18n("emails.accountDeletedEmailSubject"));
    EXPECT_TRUE(services->preferences().keys().isEmpty()) << services->preferences().keys().join(u',').toStdString();
    // The stored keys were just found empty, so this value can't come from the preference store;
    // it has to be held in memory.
    EXPECT_EQ(MapPreferences::value(), MapPreferences::googleMaps) << "this run keeps the map choice";

    const QDateTime now = QDateTime::currentDateTimeUtc();
    deletedDaysAgo(29, now);
    signInAt(QStringLiteral("leaving@example.org"), now);
    ASSERT_TRUE(waitUntil([&] { return profileStatus() == QStringLiteral("active"); }, 15000));
    EXPECT_TRUE(services->accounts().currentUser());
    // The restoring mail may arrive after the status has changed, so it gets a wait of its own.
    // Until then the last mail is still the one about the deletion.
    EXPECT_TRUE(waitUntil([&] {
        return mailsTo(QStringLiteral("leaving@example.org")).last().subject == i18n("emails.accountRestoredEmailSubject");
    }, 10000));
}

TEST_F(AccountDeletion, SignInAfterThirtyOneDaysIsRefused)
{
    DeleteAccountButton* button = openDeleteButton(QStringLiteral("late@example.org"));
    ASSERT_TRUE(button);
    deleteAnswering(button, QStringLiteral("deleteAccountYes"));
    ASSERT_TRUE(waitUntil([&] { return !services->accounts().currentUser(); }, 15000));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    deletedDaysAgo(31, now);
    // Chosen and written while signed out: the refusal keeps them.
    services->preferences().setString(QStringLiteral("themeMode"), QStringLiteral("dark"));
    services->preferences().setString(QStringLiteral("languageCode"), QStringLiteral("fr"));
    services->preferences().setString(QStringLiteral("draftBodyOfbugReport"), QStringLiteral("The map opens twice."));
    signInAt(QStringLiteral("late@example.org"), now);
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("auth.accountDeleted"); }, 15000));
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(profileStatus(), QStringLiteral("deleted"));
    EXPECT_EQ(services->preferences().getString(QStringLiteral("themeMode")), QStringLiteral("dark"));
    EXPECT_EQ(services->preferences().getString(QStringLiteral("languageCode")), QStringLiteral("fr"));
    EXPECT_EQ(services->preferences().getString(QStringLiteral("draftBodyOfbugReport")),
              QStringLiteral("The map opens twice."));
    // A refused sign-in must not leave a cached profile behind, although the member's other
    // entries stay.
    EXPECT_FALSE(services->preferences().contains(UserProfilePreferences::key));
}

// The bar showed the server's English sentence in every language, on the
// plain bar's colour.
TEST_F(AccountDeletion, TheDeletedBarIsTranslatedAndGreen)
{
    DeleteAccountButton* button = openDeleteButton(QStringLiteral("green@example.org"));
    ASSERT_TRUE(button);
    // Switched before the deletion so that the bar is created in German. The i18n call in the
    // check below then looks up the German text too.
    Localization::instance().setLanguage(QStringLiteral("de"));
    deleteAnswering(button, QStringLiteral("deleteAccountYes"));
    ASSERT_TRUE(waitUntil([&] { return !services->accounts().currentUser() && router().location() == QStringLiteral("/"); },
                          15000));
    EXPECT_EQ(currentBar(), i18n("userProfile.accountDeletedBar"));
    MessageBar* bar = app->messageBars().current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), MessageBar::Kind::Success);
    const QImage shot = bar->grab().toImage();
    // The sample lies two pixels from the left edge at half height, where it should meet the bar's
    // background rather than its text.
    EXPECT_EQ(shot.pixelColor(2, shot.height() / 2).rgb(), Theme::tokens().successBar.background.rgb());
    // The language is shared by the whole process, so later tests need English back.
    Localization::instance().setLanguage(QStringLiteral("en"));
}

// The server marked the account, then the mail could not go out (the
// member's hourly mail allowance is spent): signed out and cleared anyway,
// and told that no mail came.
TEST_F(AccountDeletion, FailedMailStillSignsOutAndSaysSo)
{
    DeleteAccountButton* button = openDeleteButton(QStringLiteral("nomail@example.org"));
    ASSERT_TRUE(button);
    bool spent = false;
    // Sends until the first exception, which is taken as the allowance being used up. If all 20
    // mails go through, spent stays false and the test stops at the assertion below.
    for (int i = 0; i < 20 && !spent; ++i) {
        try {
            await(callSendMail(QStringLiteral("nomail@example.org"), std::nullopt, QStringLiteral("s"), QStringLiteral("b")));
        } catch (const std::exception&) {
            spent = true;
        }
    }
    ASSERT_TRUE(spent) << "the mail allowance never ran out";
    services->preferences().setString(QStringLiteral("themeMode"), QStringLiteral("dark"));

    deleteAnswering(button, QStringLiteral("deleteAccountYes"));
    ASSERT_TRUE(waitUntil([&] { return !services->accounts().currentUser() && router().location() == QStringLiteral("/"); },
                          15000));
    // The failed mail does not undo the deletion: the stored status stays "deleted".
    EXPECT_EQ(profileStatus(), QStringLiteral("deleted"));
    EXPECT_EQ(currentBar(), i18n("userProfile.deletionMailFailed"));
    EXPECT_TRUE(services->preferences().keys().isEmpty());
}

}  // namespace
