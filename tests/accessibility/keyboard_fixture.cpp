/*
 * Drives the app window with key events and sets up the members and posts the keyboard tests work
 * on. Keys and focus checks both go through QApplication::focusWidget(), so a test steers by
 * moving the focus and sees the result in the same place. Data is written to the services directly
 * and reaches the pages as they load it, which is why homeShowing waits for the list before a test
 * sends keys to it.
 */
#include "keyboard_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "app/routes.h"
#include "content/posts/models/post_list.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_stream_page.h"
#include "core/query.h"
#include "core/timestamp.h"
#include "core/value.h"
#include "platform/backend/document_store_service.h"
#include "user_profiles/models/user_profile.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/focus_ring.h"
#include "views/tabs.h"

#include "test_support.h"

#include <QApplication>
#include <QTest>
#include <QTimeZone>

namespace oravel::testing {

using core::Value;

void KeyboardTest::SetUp()
{
    AuthTest::SetUp();
    // Without an active window the application has no focus widget, so tabTo could not succeed and
    // type would fail.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void KeyboardTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window.get(), key, modifiers);
}

void KeyboardTest::type(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    // The assertion returns from this method alone: the failure is recorded, but the calling test
    // goes on to its next line.
    ASSERT_NE(target, nullptr) << "nothing has the focus to type into";
    QTest::keyClicks(target, text);
}

bool KeyboardTest::tabTo(const std::function<bool(QWidget*)>& reached, bool backwards)
{
    // A round of the focus chain: every control of the window once, and then some.
    const int limit = int(window->findChildren<QWidget*>().size());
    // Looks before it presses, so a control that already has the focus is found without a key. The
    // check after the loop covers the place where the last Tab landed.
    for (int i = 0; i < limit; ++i) {
        if (focused() && reached(focused()))
            return true;
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
        press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focused() && reached(focused());
}

bool KeyboardTest::tabTo(QWidget* target, bool backwards)
{
    return tabTo([target](QWidget* now) { return now == target; }, backwards);
}

QWidget* KeyboardTest::focused()
{
    return QApplication::focusWidget();
}

bool KeyboardTest::ringAround(const QWidget* control)
{
    const FocusRing* ring = FocusRing::current();
    return ring && ring->isVisible() && ring->target() == control;
}

void KeyboardTest::seedPosts(int count)
{
    const core::ValueMap author{{"id", Value::string("member-1")},
                                {"username", Value::string("watcher")},
                                {"displayName", Value::string("Night Watcher")}};
    for (int i = 0; i < count; ++i) {
        // One minute apart: post-0 at 10:00, post-2 at 10:02. QTime wraps at midnight while the
        // date stays fixed, so the rising order holds for up to 840 posts.
        const QDateTime published(QDate(2026, 11, 1), QTime(10, 0).addSecs(i * 60), QTimeZone::utc());
        services->seed(QStringLiteral("posts/post-%1").arg(i),
                       {{"author", Value::map(author)},
                        {"title", Value::string(QStringLiteral("Sighting %1").arg(i))},
                        {"body", Value::string(QStringLiteral("Lights over the ridge, night %1.").arg(i))},
                        {"category", Value::string(QStringLiteral("story"))},
                        {"status", Value::string(QStringLiteral("published"))},
                        {"statusContext", Value::string(QString())},
                        {"views", Value::integer(0)},
                        {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}});
    }
}

QString KeyboardTest::signedInMember(const QString& username)
{
    const QString uid = createMember(address(username));
    verifySignedInMember();
    // For example, bo becomes Bo Watcher. The username must not be empty, since its first
    // character is read here.
    const QString displayName = username.at(0).toUpper() + username.mid(1) + QStringLiteral(" Watcher");
    seedProfile(uid, {{"username", Value::string(username)},
                      {"displayName", Value::string(displayName)},
                      {"status", Value::string(QStringLiteral("active"))},
                      {"receiveProductUpdates", Value::boolean(false)}});
    UserProfile profile;
    profile.id = uid;
    profile.username = username;
    profile.displayName = displayName;
    profile.status = QStringLiteral("active");
    UserProfilePreferences::saveToPreferences(profile);
    // Pages read the member when they are built: home again, as after a sign-in.
    router().go(Routes::home());
    return uid;
}

PostStreamPage* KeyboardTest::homeShowing(int cards)
{
    // Looked up again on each poll, because the router may replace the page during the wait. It is
    // handed out only if the last poll passed.
    PostStreamPage* page = nullptr;
    const bool shown = waitUntil([&] {
        QWidget* current = router().currentPage();
        auto* tabs = qobject_cast<Tabs*>(current);
        page = tabs ? qobject_cast<PostStreamPage*>(tabs->page(Tabs::Tab::Posts)) : nullptr;
        if (!page || !page->isVisible())
            return false;
        // Zero cards is checked by the list's state: a count of zero could not tell an empty list
        // from one that is still loading.
        if (cards == 0)
            return page->bodyKind() == PostList::State::Empty;
        return page->stream() && page->stream()->cards().size() == cards;
    }, 15000);
    return shown ? page : nullptr;
}

QList<core::Document> KeyboardTest::documentsIn(const QString& collection) const
{
    core::Query query;
    // Splits the path into parent and last part: posts/post-0/responses becomes the parent
    // posts/post-0 and the collection responses.
    const auto path = core::ResourcePath::parse(collection);
    query.parent = path.parent();
    query.collectionId = path.lastSegment();
    return await(services->documents().query(query));
}

}  // namespace oravel::testing
