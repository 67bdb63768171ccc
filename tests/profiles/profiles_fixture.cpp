/*
 * Prepares the members and documents the profile tests start from, and reads back what the app has
 * stored. A member consists of an account, a profile document, a claim on the username and a local
 * copy, all tied together by the id the account service hands out, so the account has to be made
 * first.
 */
#include "profiles_fixture.h"

#include "backend/document_store.h"
#include "core/write.h"
#include "platform/backend/account_service.h"
#include "platform/backend/embedded_backend.h"
#include "user_profiles/models/user_profile.h"
#include "user_profiles/models/user_profile_preferences.h"

#include "test_support.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QTest>

namespace oravel::testing {

using core::Value;

void ProfilesTest::TearDown()
{
    // Leave the app's pages before the services they hold go.
    router().go(QStringLiteral("/"));
    // Lets the event loop run briefly, so that work still queued by the closed page finishes while
    // the services exist.
    QTest::qWait(10);
    AuthTest::TearDown();
}

core::ValueMap ProfilesTest::profileFields(const std::optional<QString>& username, const QString& displayName)
{
    // A missing username is stored as a null value; the key itself is present either way.
    return {{"username", username ? Value::string(*username) : Value()},
            {"displayName", Value::string(displayName)},
            {"status", Value::string("active")},
            {"receiveProductUpdates", Value::boolean(false)},
            {"progress", Value()}};
}

QString ProfilesTest::signedInMember(const QString& email, const std::optional<QString>& username, const QString& displayName)
{
    const QString uid = createMember(email);
    verifySignedInMember();
    const core::ValueMap fields = profileFields(username, displayName);
    seedProfile(uid, fields);
    if (username)
        seedClaim(uid, *username);
    // Built from the same fields as the stored document, so the local copy and the server agree at
    // the start.
    UserProfilePreferences::saveToPreferences(UserProfile::fromJson(uid, fields));
    return uid;
}

void ProfilesTest::seedClaim(const QString& uid, const QString& username) const
{
    // The lower-cased name is the document's id, so "Sky.Watcher" is claimed as "sky.watcher" and
    // names that differ only in case collide.
    services->seed(QStringLiteral("usernames/") + username.toLower(), {{"userid", Value::string(uid)}});
}

std::optional<core::Document> ProfilesTest::stored(const QString& path) const
{
    return services->embedded().store().get(core::ResourcePath::parse(path));
}

QString ProfilesTest::storedText(const QString& path, const QString& field) const
{
    const auto document = stored(path);
    // A missing document gives an empty string, so an empty result alone does not prove that the
    // field was stored empty.
    return document ? document->fields.value(field).toString() : QString();
}

void ProfilesTest::retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // With the old text selected, Backspace deletes it all as a member would; inserting nothing is
    // not the same as a key press.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    // insert() is an edit as typing is (keyClicks knows only ASCII keys).
    edit->insert(text);
}

}  // namespace oravel::testing
