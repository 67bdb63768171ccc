/*
 * Runs the private profile page inside the real app and compares three places that have to agree:
 * what the page shows, what the server's store holds and what the local preferences keep. Most
 * tests open the page through openOwnProfile, which leaves the member's id and the page in the
 * fixture, then work an editor by key presses and read the results. Saving is asynchronous, so
 * successful changes are polled for, while refusals made on the spot are checked directly. The
 * server clock, the map choice and the link handler outlive a single step, so they are put back
 * where a test changes them.
 */
#include "profiles_fixture.h"

#include "app/routes.h"
#include "backend/accounts/identity_service.h"
#include "backend/backend_services.h"
#include "content/helpers/url_handler.h"
#include "helpers/alert_panel.h"
#include "platform/backend/account_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/package_info.h"
#include "user_profiles/models/map_preferences.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/pages/private_user_profile_page.h"
#include "user_profiles/pages/public_user_profile_page.h"
#include "user_profiles/views/editable_display_name.h"
#include "user_profiles/views/editable_email_address.h"
#include "user_profiles/views/editable_password.h"
#include "user_profiles/views/map_preference.h"
#include "views/adaptive_button.h"
#include "views/keyed_label.h"
#include "views/overlay_stack.h"

#include "test_support.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

// Stands in for the browser and records the links it is given. QDesktopServices calls its handler
// by slot name through the meta-object system, which is why this is a QObject with Q_OBJECT and
// why the .moc file is included at the end.
class OpenedMapUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

class PrivateProfile : public oravel::testing::ProfilesTest {
protected:
    // Creates and signs in the member first, so the page finds a user when it is built, then waits
    // until the profile has arrived from the store. The checks in here record a failure but do not
    // stop the test, so callers wrap the result in ASSERT_TRUE before they use the page.
    PrivateUserProfilePage* openOwnProfile(const QString& email = QStringLiteral("sky@example.org"))
    {
        uid = signedInMember(email);
        page = openAt<PrivateUserProfilePage>(Routes::privateProfile());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(waitUntil([&] { return page->profile().has_value(); }, 10000));
        }
        return page;
    }

    // Works the button from the keyboard rather than by calling click(), so key handling is
    // exercised too.
    void press(AdaptiveButton* button) { QTest::keyClick(button, Qt::Key_Space); }

    // Moves the server's clock on, as if the member signed in that long ago.
    void serverClockAhead(int seconds)
    {
        // Widened before multiplying so that a long offset in milliseconds cannot overflow an int;
        // 600 seconds become 600000.
        const qint64 offset = qint64(seconds) * 1000;
        // The offset is captured by value because the clock is called long after this method has
        // returned. It is added to the current time on each call, so the server's time keeps
        // running instead of standing still.
        services->embedded().services().identity().setClock(
            [offset] { return QDateTime::currentMSecsSinceEpoch() + offset; });
    }

    void TearDown() override
    {
        // The clock is reset while the services still exist; the base class takes the app down
        // afterwards, so this order matters.
        services->embedded().services().identity().setClock({});
        ProfilesTest::TearDown();
    }

    // Both are filled by openOwnProfile, or by the test itself when it needs a different profile
    // in the store before the page opens.
    QString uid;
    PrivateUserProfilePage* page = nullptr;
};

TEST_F(PrivateProfile, ShowsTheProfileAndKeepsTheLocalCopyInLine)
{
    ASSERT_TRUE(openOwnProfile());
    EXPECT_EQ(page->usernameLabel()->text(), QStringLiteral("@Sky.Watcher"));
    EXPECT_EQ(page->displayName()->field()->text(), QStringLiteral("Sky Watcher"));
    EXPECT_EQ(page->emailAddress()->field()->text(), QStringLiteral("sky@example.org"));
    // The page has no password to show, so the field holds a fixed placeholder until editing
    // starts.
    EXPECT_EQ(page->password()->field()->text(), EditablePassword::placeholder);
    EXPECT_FALSE(page->productUpdates()->isChecked());

    // Another device renames the member: the page and the local copy follow.
    core::ValueMap renamed = profileFields(QStringLiteral("Sky.Watcher"), QStringLiteral("Night Owl"));
    // Writes straight to the server's store under the same id, past the page, so the new name can
    // only reach the label through the page's own listening.
    seedProfile(uid, renamed);
    ASSERT_TRUE(waitUntil([&] { return page->displayName()->field()->text() == QStringLiteral("Night Owl"); }, 10000));
    // The local copy is optional, so it is asserted before the next line dereferences it. It is
    // read without further waiting, which means it must already be updated when the label changes.
    ASSERT_TRUE(UserProfilePreferences::profile());
    EXPECT_EQ(UserProfilePreferences::profile()->displayName, QStringLiteral("Night Owl"));
    // Looks at the raw stored string as well as the parsed profile, to show that the name reached
    // the preference store itself. A missing key turns into an empty string and fails the check.
    EXPECT_TRUE(services->preferences().getString(UserProfilePreferences::key).value_or(QString()).contains("Night Owl"));
}

// Every line is there from the first showing, and each keeps its whole
// text through changes of language.
TEST_F(PrivateProfile, TheVersionLineAndTheAddressStateShowAtOnceAndFollowTheLanguage)
{
    ASSERT_TRUE(openOwnProfile());
    auto* version = page->findChild<QLabel*>(QStringLiteral("appVersion"));
    ASSERT_NE(version, nullptr);
    const PackageInfo info;
    // Builds the untranslated tail of the line. Version 1.2.3 with build number 45, for example,
    // gives ": 1.2.3+45", and only the words before it change with the language.
    const QString versionLine = QStringLiteral(": ") + info.version() + u'+' + info.buildNumber();
    ASSERT_FALSE(info.version().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return version->text() == i18n("userProfile.appVersion") + versionLine; }))
        << version->text().toStdString();
    KeyedLabel* address = page->emailAddress()->field()->labelWidget();
    // English comes last on purpose: the literal English text checked after the loop depends on
    // it, and the language is shared by the whole process.
    for (const char* language : {"ja", "ar", "en"}) {
        Localization::instance().setLanguage(QString::fromLatin1(language));
        QCoreApplication::processEvents();  // the change reaches widgets as an event
        // The expected text is looked up again in each pass, so a label still holding the previous
        // language fails. The tail has to survive the change as well.
        EXPECT_EQ(version->text(), i18n("userProfile.appVersion") + versionLine) << language;
        EXPECT_EQ(address->text(), i18n("auth.emailAddress") + QStringLiteral(" >> ") + i18n("userProfile.verified"))
            << language;
        // The accessible name must match the visible label, so that a screen reader also announces
        // the verified state in the current language.
        EXPECT_EQ(page->emailAddress()->field()->edit()->accessibleName(), address->text()) << language;
    }
    EXPECT_EQ(address->text(), QStringLiteral("Email address >> Verified"));
}

TEST_F(PrivateProfile, SignedOutVisitorSeesOnlyTheNotice)
{
    // No member is created here, so the page opens without a user. The notice is expected at once,
    // with no profile to wait for, and the editors are not built at all, hence the null display
    // name below.
    router().go(QStringLiteral("/"));
    router().open(Routes::privateProfile());
    auto* visitorPage = qobject_cast<PrivateUserProfilePage*>(router().currentPage());
    ASSERT_TRUE(visitorPage);
    EXPECT_EQ(visitorPage->notice(), i18n("userProfile.notLoggedIn"));
    EXPECT_EQ(visitorPage->displayName(), nullptr);
}

TEST_F(PrivateProfile, DisplayNameIsSavedAndBadNamesStayInEditMode)
{
    ASSERT_TRUE(openOwnProfile());
    EditableDisplayName* editor = page->displayName();
    press(editor->editButton());
    ASSERT_TRUE(editor->isEditing());

    // The warning appears while typing, and Done then refuses to leave edit mode, so the member
    // can correct the name in place.
    retype(editor->field()->edit(), QStringLiteral("Sky €"));
    EXPECT_EQ(editor->field()->messageText(), i18n("userProfile.warnings.noCurrencies"));
    press(editor->doneButton());
    EXPECT_TRUE(editor->isEditing());

    // Covers two things at once: Return saves just as Done does, and the surrounding spaces are
    // removed first, so "  Dawn Patrol " is stored as "Dawn Patrol".
    retype(editor->field()->edit(), QStringLiteral("  Dawn Patrol "));
    QTest::keyClick(editor->field()->edit(), Qt::Key_Return);
    // Both flags are needed: the editor must have left edit mode and the write must have finished
    // before the store is read.
    ASSERT_TRUE(waitUntil([&] { return !editor->isEditing() && !editor->isUpdating(); }, 10000));
    EXPECT_EQ(storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("displayName")), QStringLiteral("Dawn Patrol"));
    EXPECT_EQ(currentBar(), i18n("userProfile.displayNameUpdated"));
    EXPECT_EQ(UserProfilePreferences::profile()->displayName, QStringLiteral("Dawn Patrol"));

    // Emptying the name and pressing done changes nothing.
    press(editor->editButton());
    // An empty name is not reported as a problem but treated as no change. The editor therefore
    // closes immediately, and the name saved above must still be in the store.
    retype(editor->field()->edit(), QString());
    press(editor->doneButton());
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("displayName")), QStringLiteral("Dawn Patrol"));
}

// "ab " passed the three-character rule and saved two characters.
TEST_F(PrivateProfile, ADisplayNameTooShortOnceTrimmedStaysInEditModeAndIsNotSaved)
{
    ASSERT_TRUE(openOwnProfile());
    EditableDisplayName* editor = page->displayName();
    press(editor->editButton());
    // Three characters as typed, but only two once the trailing space is trimmed, and the trimmed
    // length is what counts.
    retype(editor->field()->edit(), QStringLiteral("ab "));
    EXPECT_EQ(editor->field()->messageText(), i18n("userProfile.warnings.minCharacters"));
    press(editor->doneButton());
    EXPECT_TRUE(editor->isEditing());
    // No update under way means that no write was started, so the store can be read straight away
    // and must still hold the name the member was created with.
    EXPECT_FALSE(editor->isUpdating());
    EXPECT_EQ(storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("displayName")), QStringLiteral("Sky Watcher"));
}

TEST_F(PrivateProfile, NewAddressGoesToVerificationAndTheOldOneIsToldHowToRevert)
{
    ASSERT_TRUE(openOwnProfile(QStringLiteral("old@example.org")));
    EditableEmailAddress* editor = page->emailAddress();
    EXPECT_TRUE(editor->field()->labelWidget()->text().endsWith(QStringLiteral(">> Verified")));
    press(editor->editButton());
    retype(editor->field()->edit(), QStringLiteral("new@example.org"));
    press(editor->doneButton());

    // A successful change leads away from the profile page, so from here on the test asks the
    // account service and the outbox and no longer touches the editor.
    ASSERT_TRUE(arrivesAt(QStringLiteral("/verify-email")));
    // The account takes the new address immediately but marks it unverified, until the link mailed
    // to that address is used.
    EXPECT_EQ(services->accounts().currentUser()->email, QStringLiteral("new@example.org"));
    EXPECT_FALSE(services->accounts().currentUser()->emailVerified);
    // The verification page mails the new address.
    EXPECT_TRUE(waitUntil([&] { return linkIn(QStringLiteral("new@example.org"), QStringLiteral("verifyEmail")).isValid(); },
                          10000));
    // The old address gets a link for undoing the change, and its mail names the new address.
    // Asserting the link first also proves that there is a mail for last() to return.
    const QUrl revert = linkIn(QStringLiteral("old@example.org"), QStringLiteral("recoverEmail"));
    ASSERT_TRUE(revert.isValid());
    EXPECT_TRUE(mailsTo(QStringLiteral("old@example.org")).last().body.contains(QStringLiteral("new@example.org")));
}

TEST_F(PrivateProfile, SameAddressWithSpacesMakesNoCall)
{
    ASSERT_TRUE(openOwnProfile(QStringLiteral("same@example.org")));
    const int mailsBefore = int(outbox().size());
    EditableEmailAddress* editor = page->emailAddress();
    press(editor->editButton());
    // The spaces are the only difference from the current address, so after trimming there is
    // nothing to change and the editor closes without an update.
    editor->field()->setText(QStringLiteral(" same@example.org "));
    press(editor->doneButton());
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(editor->isUpdating());
    // Something that must not happen cannot be polled for. The pause gives a mistaken call time to
    // show itself as a change of page or as an extra mail.
    QTest::qWait(200);
    EXPECT_EQ(router().location(), QStringLiteral("/private-profile"));
    EXPECT_EQ(int(outbox().size()), mailsBefore);
}

TEST_F(PrivateProfile, OldSignInAsksForAFreshOneBeforeAddressOrPasswordChange)
{
    ASSERT_TRUE(openOwnProfile(QStringLiteral("stale@example.org")));
    // Set only after the member has signed in: the sign-in keeps its earlier time, so to the
    // server it is now ten minutes old.
    serverClockAhead(10 * 60);

    EditableEmailAddress* email = page->emailAddress();
    press(email->editButton());
    retype(email->field()->edit(), QStringLiteral("fresh@example.org"));
    press(email->doneButton());
    // Waits for the refused update to end and for exactly one overlay, which is then searched for
    // the alert.
    ASSERT_TRUE(waitUntil([&] { return !email->isUpdating() && OverlayStack::of(page).count() == 1; }, 10000));
    auto* dialog = OverlayStack::of(page).top()->findChild<AlertPanel*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->textLabel()->text(), i18n("auth.requiresRecentSignin"));
    EXPECT_EQ(services->accounts().currentUser()->email, QStringLiteral("stale@example.org"));
    // Clears the alert so that the password part starts with the page uncovered.
    OverlayStack::of(page).closeAll();

    EditablePassword* password = page->password();
    press(password->editButton());
    EXPECT_TRUE(password->field()->text().isEmpty());
    retype(password->field()->edit(), QStringLiteral("An0ther-secret"));
    press(password->doneButton());
    // Unlike the address, a refused password change leaves edit mode and reports in the bar
    // instead of a dialog. The placeholder returns, so the rejected password does not stay in the
    // field.
    ASSERT_TRUE(waitUntil([&] { return !password->isUpdating() && !password->isEditing(); }, 10000));
    EXPECT_EQ(currentBar(), QStringLiteral("This operation is sensitive and requires recent authentication. Log in again "
                                           "then retry this request."));
    EXPECT_EQ(password->field()->text(), EditablePassword::placeholder);
    // Still signed in: the member chooses when to sign in again.
    EXPECT_TRUE(services->accounts().currentUser());
}

TEST_F(PrivateProfile, PasswordChangeTakesEffect)
{
    ASSERT_TRUE(openOwnProfile(QStringLiteral("pw@example.org")));
    EditablePassword* editor = page->password();
    press(editor->editButton());
    // Too short to be accepted, so the editor reports it and stays open; the same open editor is
    // then used for the valid password.
    retype(editor->field()->edit(), QStringLiteral("short"));
    press(editor->doneButton());
    EXPECT_EQ(editor->field()->messageText(), i18n("auth.passwordTooShort"));
    EXPECT_TRUE(editor->isEditing());

    retype(editor->field()->edit(), QStringLiteral("N3w-password!"));
    press(editor->doneButton());
    ASSERT_TRUE(waitUntil([&] { return !editor->isEditing() && !editor->isUpdating(); }, 15000));
    EXPECT_EQ(currentBar(), i18n("userProfile.passwordUpdated"));
    // Signing out first makes the next line a real test of the new password, since an existing
    // session would prove nothing about it.
    signOut();
    EXPECT_NO_THROW(await(services->accounts().signIn(QStringLiteral("pw@example.org"), QStringLiteral("N3w-password!"))));
}

TEST_F(PrivateProfile, ProductUpdatesChoiceIsWritten)
{
    ASSERT_TRUE(openOwnProfile(QStringLiteral("news@example.org")));
    page->productUpdates()->click();
    // The local copy has to change with the click itself, while the server's document is polled
    // for because the write takes time.
    EXPECT_TRUE(UserProfilePreferences::profile()->receiveProductUpdates);
    EXPECT_TRUE(waitUntil([&] {
        const auto doc = stored(QStringLiteral("userProfiles/") + uid);
        return doc && doc->fields.value(QStringLiteral("receiveProductUpdates")) == core::Value::boolean(true);
    }, 10000));
}

TEST_F(PrivateProfile, LinkOpensThePublicProfileWithAnXForAMissingDisplayName)
{
    uid = signedInMember(QStringLiteral("anon@example.org"));
    // Replaces the document that signedInMember has just written with one whose display name is
    // null. It must happen before the page opens, because the public link is built from the
    // profile loaded there.
    seedProfile(uid, [] {
        auto fields = profileFields(QStringLiteral("Sky.Watcher"), QString());
        fields[QStringLiteral("displayName")] = core::Value();
        return fields;
    }());
    page = openAt<PrivateUserProfilePage>(Routes::privateProfile());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->profile().has_value(); }, 10000));
    page->publicProfileLink()->click();
    auto* shown = qobject_cast<PublicUserProfilePage*>(router().currentPage());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->nameLabel()->text(), QStringLiteral("x"));
    EXPECT_EQ(shown->usernameLabel()->text(), QStringLiteral("@Sky.Watcher"));
}

TEST_F(PrivateProfile, MapPreferenceChoosesWhereCoordinatesOpen)
{
    OpenedMapUrls opened;
    // Sends https links to the recorder for the length of the test, so no browser opens and the
    // address can be inspected.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    ASSERT_TRUE(openOwnProfile(QStringLiteral("maps@example.org")));
    MapPreference* control = page->mapPreference();
    EXPECT_EQ(control->selected(), MapPreferences::appleMaps);

    control->option(MapPreferences::googleMaps)->click();
    EXPECT_EQ(MapPreferences::value(), MapPreferences::googleMaps);
    EXPECT_EQ(services->preferences().getString(MapPreferences::key), MapPreferences::googleMaps);
    EXPECT_TRUE(await(UrlHandler::openMap(48.8584, 2.2945)));
    // Asserted rather than expected, because front() on an empty list is not allowed.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(opened.urls.front().path().startsWith(QStringLiteral("/maps/search/48.8584,2.2945")))
        << opened.urls.front().toString().toStdString();

    control->option(MapPreferences::appleMaps)->click();
    EXPECT_TRUE(await(UrlHandler::openMap(48.8584, 2.2945)));
    ASSERT_EQ(opened.urls.size(), 2);
    // Only the absence of the Google Maps path is checked, which is enough to show that the second
    // choice took effect.
    EXPECT_FALSE(opened.urls.back().path().startsWith(QStringLiteral("/maps/search/")));
    // The recorder is a local object, so the handler has to be removed before the test returns and
    // destroys it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The choice is held for the whole run and not per test, so it is set back to the value this
    // test expects at its start.
    MapPreferences::saveToPreferences(MapPreferences::appleMaps);
}

// Signing out clears the stored choice for the next start; this run keeps
// the choice in memory, so coordinates still open where the member chose.
TEST_F(PrivateProfile, TheMapChoiceStaysForThisRunAfterSigningOut)
{
    ASSERT_TRUE(openOwnProfile(QStringLiteral("maps-out@example.org")));
    page->mapPreference()->option(MapPreferences::googleMaps)->click();
    // Asserted before signing out; otherwise the last check could not tell a choice that was kept
    // from one that was never made.
    ASSERT_EQ(MapPreferences::value(), MapPreferences::googleMaps);
    signOut();
    EXPECT_FALSE(services->preferences().contains(MapPreferences::key)) << "the store is cleared";
    EXPECT_EQ(MapPreferences::value(), MapPreferences::googleMaps);
}

}  // namespace

#include "private_profile_page_test.moc"
