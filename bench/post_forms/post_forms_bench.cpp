// Post form figures on the embedded backend.
//
//   post_forms_bench [--keys N]
//   post_forms_bench --hold S --screen my-posts|story|story-review|news|news-review [--dark] [--language CODE]
//
// Starts the app offscreen with a fresh member (profile and four posts of
// two statuses, seeded as the server) and measures:
//
//  - opening the story form in its sheet from the my-posts tab, until painted
//    (median and longest over 15 openings);
//  - typing into a story body that already holds 9,000 characters: the time
//    each keystroke takes to be handled (median, 95th percentile, longest).
//
// With --hold it only shows a screen for the given seconds.
#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "backend/document_store.h"
#include "content/forms/body_form_field.h"
#include "content/forms/form_actions.h"
#include "content/forms/growing_text_edit.h"
#include "content/forms/labelled_text_field.h"
#include "content/forms/title_form_field.h"
#include "content/posts/forms/post_form_for_news.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "content/posts/pages/my_posts_page.h"
#include "core/write.h"
#include "main/main.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/overlay_stack.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using oravel::core::Value;

// Each line is flushed as it is written, so the figures show up at once even when stdout is a pipe
// or a file.
void line(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Runs the event loop until the condition holds, checking it before any event is handled, so a
// condition that is already true returns without delay. The result is false once more than
// timeoutMs has passed. The condition runs again on every pass and should be cheap.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Handling events here is what lets coroutines, timers and paints move on while the caller
        // waits; each call gets a slice of about 5 ms before the condition is checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct Figures {
    QList<double> values;
    void add(double v) { values.append(v); }
    // Sorts the values in place, so their order of arrival is lost, though more can still be added
    // later. The index is the quantile times the count, rounded down and capped at the last value.
    // With 15 values, 0.5 gives index 7, the eighth smallest, and 1.0 gives 15, capped to 14, the
    // longest. With no values it returns 0.
    double at(double quantile)
    {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0 : values[std::min<qsizetype>(values.size() - 1, qsizetype(quantile * values.size()))];
    }
};

// Writes the uid only after the account exists, so the caller can take a non-empty uid as the sign
// that the coroutine has finished. The string behind the pointer has to stay alive until then.
QCoro::Task<> signUp(QString* uid)
{
    const auto user = co_await oravel::PluginRegistry::global().require<oravel::AccountService>().createAccount(
        QStringLiteral("watcher@example.com"), QStringLiteral("Str0ng-enough!"));
    *uid = user.uid;
}

// A member with a username, and their posts of two statuses, as the server holds them.
bool seedMember()
{
    QString uid;
    auto task = signUp(&uid);
    // If the account is never made, uid stays empty and this gives up after the default 20
    // seconds.
    if (!waitFor([&] { return !uid.isEmpty(); }))
        return false;
    // The seed data goes straight into the embedded backend's document store, not through the
    // app's own forms.
    auto* backend = oravel::PluginRegistry::global().require<oravel::BackendConnection>().embedded();
    const oravel::core::ValueMap author{{"id", Value::string(uid)},
                                        {"username", Value::string(QStringLiteral("watcher"))},
                                        {"displayName", Value::string(QStringLiteral("Night Watcher"))}};
    // The profile document is keyed by the uid of the new account, which is also the id in the
    // author map of each post. The two have to agree for the posts to count as this member's.
    QList<oravel::core::Write> writes{oravel::core::Write::set(
        oravel::core::ResourcePath::parse(QStringLiteral("userProfiles/") + uid),
        {{"username", author.value("username")}, {"displayName", author.value("displayName")},
         {"status", Value::string(QStringLiteral("active"))}})};
    // The day is a day of December 2026. The rows are not in date order: mine-3 on the 7th is the
    // newest and mine-4 on the 1st the oldest, so row order says nothing about order by date.
    const struct {
        const char* id;
        const char* title;
        const char* category;
        const char* status;
        int day;
    } posts[] = {
        {"mine-1", "Lights over the ridge", "story", "published", 3},
        {"mine-2", "Radar echoes reported near the coast", "news", "published", 5},
        {"mine-3", "A humming sound in the valley", "story", "hidden", 7},
        {"mine-4", "The same lights, one year later", "story", "hidden", 1},
    };
    for (const auto& p : posts) {
        oravel::core::ValueMap fields{
            {"author", Value::map(author)},
            {"title", Value::string(QString::fromUtf8(p.title))},
            {"body", Value::string(QStringLiteral("Three lights hovered without a sound, then drifted north."))},
            {"category", Value::string(QString::fromUtf8(p.category))},
            {"status", Value::string(QString::fromUtf8(p.status))},
            {"statusContext", Value::string(QString())},
            {"datePublished", Value::timestamp(oravel::core::Timestamp::fromDateTime(
                                  QDateTime(QDate(2026, 12, p.day), QTime(21, 30), QTimeZone::utc())))}};
        // Stories carry an extra experience map with a place and a time, and the news post goes
        // without one. The QByteArray makes this a comparison of text; comparing the two char
        // pointers directly would compare addresses.
        if (QByteArray(p.category) == "story")
            fields.insert(QStringLiteral("experience"),
                          Value::map({{"placeaddress", Value::map({{"description", Value::string(QStringLiteral("The ridge above Taos"))}})},
                                      {"datetime", Value::map({{"description", Value::string(QStringLiteral("A clear night in December"))}})}}));
        writes.append(oravel::core::Write::set(
            oravel::core::ResourcePath::parse(QStringLiteral("posts/") + QString::fromUtf8(p.id)), fields));
    }
    // The profile and the four posts go in as one commit of five writes.
    backend->store().commit(writes);
    // The app also keeps the member's profile in its preferences. This copy repeats the id, names
    // and status of the profile document written above, so change both together.
    oravel::UserProfile profile;
    profile.id = uid;
    profile.username = QStringLiteral("watcher");
    profile.displayName = QStringLiteral("Night Watcher");
    profile.status = QStringLiteral("active");
    oravel::UserProfilePreferences::saveToPreferences(profile);
    return true;
}

// Goes to the my-posts route and waits until its page is there and visible. Both measurements and
// the hold mode start from here.
oravel::MyPostsPage* myPosts(QWidget& window)
{
    oravel::Navigator::go(oravel::Routes::myPosts());
    oravel::MyPostsPage* page = nullptr;
    waitFor([&] {
        // Looked up again on each pass, because the page may be created only once the event loop
        // runs after go().
        page = window.findChild<oravel::MyPostsPage*>();
        return page && page->isVisible();
    });
    return page;
}

// Form has to match the flag: PostFormForStories with true, PostFormForNews with false. With the
// wrong pair the cast yields null. The form is read from the top overlay right after the call,
// with no event loop run in between, so it relies on the sheet being on the stack by then.
template <class Form>
Form* openForm(oravel::MyPostsPage* page, bool story)
{
    if (story)
        oravel::MyPostsPage::openStoryForm(page);
    else
        oravel::MyPostsPage::openNewsForm(page);
    return qobject_cast<Form*>(oravel::OverlayStack::of(page).top()->content());
}

// Puts the whole text in at the cursor as one edit, much like a paste, with no key events. An
// editor that is not a QPlainTextEdit only gets the focus.
void type(QWidget* editor, const QString& text)
{
    editor->setFocus();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->insertPlainText(text);
}

int hold(QWidget& window, int seconds, bool dark, const QString& language, const QString& screen)
{
    // Theme and language are set before the page is opened, so the page and any form on it are
    // built with them.
    if (dark)
        oravel::Theme::instance().apply(oravel::darkThemeData());
    oravel::Localization::instance().setLanguage(language);
    oravel::MyPostsPage* page = myPosts(window);
    // Waits for the list with at least one post in it, so that the picture does not catch the page
    // while it is still loading.
    waitFor([&] { return page->bodyKind() == oravel::PostList::State::List && page->postCount(); });
    // The screen name is read in two parts: how it starts picks the form and the suffix picks the
    // step. "news-review" opens the news form and then switches it to review, while "my-posts"
    // matches neither prefix and leaves the tab without a sheet.
    const bool review = screen.endsWith(QStringLiteral("-review"));
    const QString body = QStringLiteral("Three lights hovered over the ridge without a sound. After a minute they "
                                        "drifted north, one after the other, and faded behind the hills.");
    if (screen.startsWith(QStringLiteral("story"))) {
        auto* form = openForm<oravel::PostFormForStories>(page, true);
        type(form->whereField()->editor(), QStringLiteral("The ridge above Taos, New Mexico"));
        type(form->whenField()->editor(), QStringLiteral("14 December, around 10 p.m."));
        type(form->bodyField()->editor(), body);
        // The title is typed after switchMode(), once the form has moved on from the step with the
        // body.
        if (review) {
            form->switchMode();
            type(form->titleField()->field()->editor(), QStringLiteral("Silent Lights Over Taos"));
        }
    } else if (screen.startsWith(QStringLiteral("news"))) {
        auto* form = openForm<oravel::PostFormForNews>(page, false);
        type(form->bodyField()->editor(), body);
        if (review) {
            form->switchMode();
            type(form->titleField()->field()->editor(), QStringLiteral("Pilots Report Lights Over Taos"));
        }
    }
    line(QStringLiteral("showing %1 with %2 overlays").arg(screen).arg(oravel::OverlayStack::of(page).count()));
    // With the focus gone, no text cursor blinks in the picture.
    QWidget* focused = QApplication::focusWidget();
    if (focused)
        focused->clearFocus();
    // The condition never holds, so this waits out the full time while the window goes on painting
    // and answering input.
    waitFor([] { return false; }, seconds * 1000);
    return 0;
}

// Opens and closes the story form 15 times on the same page. The clock starts before the form is
// built and stops after the first paint of its body editor, so construction, layout and painting
// all count, while closing the sheet does not.
void measureOpenings(QWidget& window)
{
    oravel::MyPostsPage* page = myPosts(window);
    Figures openings;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto* form = openForm<oravel::PostFormForStories>(page, true);
        bool painted = false;
        // Sees events on their way to the watched widget and notes the first paint. Returning
        // false passes the event on, so the editor still draws itself. It lives for one round, and
        // Qt drops a destroyed object from the filters by itself.
        struct Watch : QObject {
            bool* painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    *painted = true;
                return false;
            }
        } watch;
        watch.painted = &painted;
        // A QPlainTextEdit draws its text on its viewport, so the paint event to wait for arrives
        // there and not at the editor itself.
        form->bodyField()->editor()->viewport()->installEventFilter(&watch);
        waitFor([&] { return painted; });
        openings.add(timer.nsecsElapsed() / 1e6);
        oravel::Navigator::pop();
        // The next round reads its form from the top of the stack, so the old sheet has to be gone
        // first.
        waitFor([&] { return oravel::OverlayStack::of(page).count() == 0; });
    }
    line(QStringLiteral("opening the story form, median:      %1 ms").arg(openings.at(0.5), 0, 'f', 2));
    line(QStringLiteral("opening the story form, longest:     %1 ms").arg(openings.at(1.0), 0, 'f', 2));
}

// Fills the body with 9,000 characters, then sends single keys to the editor and times each one.
void measureTyping(QWidget& window, int keys)
{
    oravel::MyPostsPage* page = myPosts(window);
    auto* form = openForm<oravel::PostFormForStories>(page, true);
    QPlainTextEdit* editor = form->bodyField()->editor();
    QString start;
    // The sentence has 53 characters with its trailing space, so the loop stops after 170 copies
    // at 9,010, and left() cuts that to exactly 9,000.
    while (start.size() < 9000)
        start += QStringLiteral("Three lights hovered over the ridge without a sound. ");
    type(editor, start.left(9000));
    Figures strokes;
    for (int i = 0; i < keys; ++i) {
        // The letters run from a to z and start over, so stroke 26 is an a again. The key code and
        // the text are stepped together to name the same letter.
        const QString letter(QChar(u'a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        // sendEvent() returns once the editor has handled the key; this call then runs what the
        // key left pending, such as repaints, so that work is part of the figure.
        QCoreApplication::processEvents();
        strokes.add(timer.nsecsElapsed() / 1e6);
    }
    line(QStringLiteral("keystrokes into a 9,000-character body: %1").arg(keys));
    line(QStringLiteral("keystroke, median:                   %1 ms").arg(strokes.at(0.5), 0, 'f', 2));
    line(QStringLiteral("keystroke, 95th percentile:          %1 ms").arg(strokes.at(0.95), 0, 'f', 2));
    line(QStringLiteral("keystroke, longest:                  %1 ms").arg(strokes.at(1.0), 0, 'f', 2));
    form->discard();
    oravel::Navigator::pop();
}

}  // namespace

int main(int argc, char* argv[])
{
    // Qt reads this variable while QApplication is constructed, so it has to be set before that. A
    // platform chosen by the caller is kept, and when DISPLAY is set the window opens on that
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("keys"), QStringLiteral("Keystrokes typed."), QStringLiteral("N"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("hold"), QStringLiteral("Only show a screen for S seconds."), QStringLiteral("S")});
    parser.addOption({QStringLiteral("screen"), QStringLiteral("With --hold: my-posts, story, story-review, news or news-review."),
                      QStringLiteral("NAME"), QStringLiteral("my-posts")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("With --hold: the dark theme.")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("With --hold: the interface language."), QStringLiteral("CODE"), QStringLiteral("en")});
    parser.addHelpOption();
    parser.process(application);

    const QString runDir = QDir::tempPath() + QStringLiteral("/oravel-post-forms-bench-run");
    const QString configDir = QDir::tempPath() + QStringLiteral("/oravel-post-forms-bench-config");
    // Leftovers of an earlier run are removed, so each run signs its member up on an empty
    // backend.
    QDir(runDir).removeRecursively();
    QDir(configDir).removeRecursively();
    QDir().mkpath(runDir);
    // These are set before the window and the app are created, so that code reading them at
    // startup finds them.
    qputenv("ORAVEL_DATA_DIR", runDir.toUtf8());
    qputenv("ORAVEL_CONFIG_DIR", configDir.toUtf8());
    qputenv("ORAVEL_NO_KEYCHAIN", "1");

    oravel::MainWindow window;
    window.resize(480, 900);
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();
    // The result is kept in a variable until the end of main, while the waitFor below runs the
    // event loop that startup needs to get on.
    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    // The stream page, found by its object name, is the sign that the app is up. It gets two
    // minutes instead of the usual 20 seconds.
    if (!waitFor([&] { return window.findChild<QWidget*>(QStringLiteral("PostStreamPage")); }, 120000)) {
        line(QStringLiteral("the app did not start"));
        return 1;
    }
    if (!seedMember()) {
        line(QStringLiteral("the member could not be created"));
        return 1;
    }
    // Hold mode ends the program here, so no figures are taken.
    if (parser.isSet(QStringLiteral("hold")))
        return hold(window, parser.value(QStringLiteral("hold")).toInt(), parser.isSet(QStringLiteral("dark")),
                    parser.value(QStringLiteral("language")), parser.value(QStringLiteral("screen")));
    // The openings come first and close each sheet they open, so the typing run starts with no
    // overlay left.
    measureOpenings(window);
    measureTyping(window, parser.value(QStringLiteral("keys")).toInt());
    return 0;
}
