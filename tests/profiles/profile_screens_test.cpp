/*
 * Takes a member through the username, private and public profile pages and saves a picture of the
 * window at each stop. The data is seeded once, then the loops go through two languages and two
 * themes with four pictures each, 16 files in all. Every picture is taken only after its page
 * reports that its data has arrived, since a grab made earlier would show a half-loaded screen.
 */
#include "profiles_fixture.h"

#include "app/routes.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "user_profiles/pages/choose_username_page.h"
#include "user_profiles/pages/private_user_profile_page.h"
#include "user_profiles/pages/public_user_profile_page.h"
#include "user_profiles/views/validated_field.h"

#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>

using namespace oravel;
using oravel::testing::waitUntil;
using core::Value;

namespace {

// Renders the profile screens, light and dark, in English and Arabic, to
// PNG files in the folder ORAVEL_SCREENSHOT_DIR names (for the docs); without
// it there is nothing to render and the test is skipped.
class ProfileScreens : public oravel::testing::ProfilesTest {
protected:
    void shoot(const QString& name)
    {
        // Runs the event loop for a moment so that pending layout and painting are done before the
        // grab.
        QTest::qWait(300);
        const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
        // An expectation and not an assertion, so one file that cannot be written does not keep
        // the remaining pictures from being made.
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    void seedPosts(const QString& authorId)
    {
        // Posts carry their own copy of the author. Its id has to be that of the member whose
        // public page is opened, or the page would have no posts to show.
        const core::ValueMap author{{"id", Value::string(authorId)},
                                    {"username", Value::string("Sky.Watcher")},
                                    {"displayName", Value::string("Sky Watcher")}};
        const QStringList titles{QStringLiteral("Three lights over the ridge"), QStringLiteral("A silent disc at dusk")};
        for (int i = 0; i < titles.size(); ++i) {
            // Fixed dates, 1 and 2 November at 21:00 UTC, keep the data the same from one run to
            // the next.
            const QDateTime published(QDate(2026, 11, 1 + i), QTime(21, 0), QTimeZone::utc());
            services->seed(QStringLiteral("posts/shot%1").arg(i),
                           {{"author", Value::map(author)},
                            {"title", Value::string(titles[i])},
                            {"body", Value::string("We watched it for ten minutes from the car park before it faded.")},
                            {"category", Value::string("news")},
                            {"status", Value::string("published")},
                            {"statusContext", Value::string("")},
                            {"views", Value::integer(12 + i)},
                            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}});
        }
    }

    // Empty when the variable is not set, which is what the test takes as the sign to skip.
    QString dir = qEnvironmentVariable("ORAVEL_SCREENSHOT_DIR");
};

TEST_F(ProfileScreens, RenderedInBothThemesAndDirections)
{
    if (dir.isEmpty())
        GTEST_SKIP() << "ORAVEL_SCREENSHOT_DIR names no folder";
    QDir().mkpath(dir);
    window->resize(420, 860);
    const QString uid = signedInMember(QStringLiteral("sky@example.org"));
    // The name belongs to another id. Claims are stored in lower case, so "Night.Owl" typed below
    // meets this one and is reported as taken.
    seedClaim(QStringLiteral("someone-else"), QStringLiteral("night.owl"));
    seedPosts(uid);
    const UserProfileSnippet snippet{QStringLiteral("Sky.Watcher"), QStringLiteral("Sky Watcher"), uid};

    for (const QString language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        for (const bool dark : {false, true}) {
            // Language, direction and theme are set before any page of this pass is opened. The
            // direction is set separately because it belongs to the application object; Arabic
            // needs right to left.
            Localization::instance().setLanguage(language);
            qApp->setLayoutDirection(Localization::instance().layoutDirection());
            Theme::instance().apply(dark ? darkThemeData() : lightThemeData());
            // Keeps the files of the four passes apart, as in "private-profile-dark-ar.png".
            const QString suffix = (dark ? QStringLiteral("-dark-") : QStringLiteral("-light-")) + language;

            auto* choose = openAt<ChooseUsernamePage>(Routes::chooseUsername());
            ASSERT_TRUE(choose);
            for (const auto& [name, shot] : {std::pair{QStringLiteral("Dawn.Patrol"), QStringLiteral("username-available")},
                                             std::pair{QStringLiteral("Night.Owl"), QStringLiteral("username-taken")}}) {
                retype(choose->field()->edit(), name);
                // Checking has to be over and a status has to be there: an idle field with an
                // empty status line has no answer to show yet.
                ASSERT_TRUE(waitUntil([&] { return !choose->isChecking() && !choose->statusLine()->text().isEmpty(); }, 10000));
                shoot(shot + suffix);
            }

            auto* own = openAt<PrivateUserProfilePage>(Routes::privateProfile());
            ASSERT_TRUE(own && waitUntil([&] { return own->profile().has_value(); }, 10000));
            shoot(QStringLiteral("private-profile") + suffix);

            auto* shown = openAt<PublicUserProfilePage>(Routes::profile(snippet));
            // The null test comes first, so a page of the wrong type fails the assertion instead
            // of being dereferenced in the wait.
            ASSERT_TRUE(shown && waitUntil([&] { return shown->countLoaded() && shown->stream(); }, 10000));
            shoot(QStringLiteral("public-profile") + suffix);
        }
    }
    // The direction applies to the whole process, so it is set back for whatever runs next.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

}  // namespace
