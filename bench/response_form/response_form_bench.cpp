// Response form figures on the embedded backend.
//
//   response_form_bench [--keys N]
//   response_form_bench --hold S [--dark] [--language CODE] [--scene menu|sheet]
//
// Signs a member up on a fresh embedded backend, gives them a post with a
// discussion under it, and opens the post with a draft in its response form.
// Then measures:
//
//  - one key press typed at the end of the draft: from the key event to the
//    UI thread idle again with the field repainted (median, 95th percentile,
//    longest), and the UI thread's own CPU time for it; once with a kept
//    5,000-character draft (the field holds 2,000, so keys are refused) and
//    once typing up to the limit;
//  - preference writes while typing steadily (a key every 125 ms, no pause
//    long enough to store), and while typing in bursts with pauses (one
//    write per pause expected).
//
// With --hold it shows the discussion instead, the panel open and the first
// response's replies open, with the first response's menu or the reply
// sheet open, for a picture of the screen.

#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "backend/document_store.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/views/comment_item.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/reply_stream.h"
#include "content/comments/views/response_detail.h"
#include "content/comments/views/response_list_item.h"
#include "content/comments/views/response_stream.h"
#include "content/forms/body_form_field.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_detail_page.h"
#include "core/write.h"
#include "main/main.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/expandable_panel.h"
#include "views/sliding_panel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

using oravel::core::Value;

// Used in the document paths, in each comment's postId field and in draftKey. Because draftKey is
// built from it during static initialization, this definition has to stay above that one.
const QString postId = QStringLiteral("bench-discussion");
constexpr int draftLength = 5000;

void line(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Handles events until the condition is true or the time is up, and returns false in the latter
// case. The condition is checked first, so there may be no wait at all.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Waits the full time by way of a condition that is never true. Unlike a sleep, it keeps timers,
// animations and repaints going, and the runs below need that for drafts to be stored between
// keys.
void pause(int ms)
{
    waitFor([] { return false; }, ms);
}

struct Figures {
    QList<double> values;
    void add(double value) { values.append(value); }
    // The index is the share of the last index, rounded down, so 1.0 lands on the longest value
    // without a cap. With 60 values, 0.5 gives 29 and 0.95 gives 56 (from 56.05). Sorting happens
    // in place, which is why this is not const. An empty list returns -1, which no real time can
    // be.
    double at(double share)
    {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? -1.0 : values.at(qsizetype(share * (values.size() - 1)));
    }
};

// Counts minutes from 08:00 UTC on 1 December 2026, so 30 stands for 08:30. Fixed dates keep the
// order of the discussion the same on each run.
Value timestampAt(int minute)
{
    const QDateTime when(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    return Value::timestamp(oravel::core::Timestamp::fromDateTime(when.addSecs(minute * 60LL)));
}

// The short form of a member that is embedded as the author in posts, responses and replies.
oravel::core::ValueMap snippet(const QString& id, const QString& username, const QString& name)
{
    return {{"id", Value::string(id)}, {"username", Value::string(username)}, {"displayName", Value::string(name)}};
}

// The fields shared by responses and replies. Callers add what differs: a reply count on a
// response, a responseId on a reply.
oravel::core::ValueMap comment(const oravel::core::ValueMap& author, const QString& body, int minute,
                               const QString& status = QStringLiteral("published"), const QString& context = {})
{
    return {{"author", Value::map(author)},         {"body", Value::string(body)},
            {"postId", Value::string(postId)},      {"status", Value::string(status)},
            {"statusContext", Value::string(context)}, {"datePublished", timestampAt(minute)}};
}

// The member's post and a discussion under it: a response with an open and a
// hidden reply, a hidden response and one of the member's own.
void seedDiscussion(const QString& uid)
{
    const auto member = snippet(uid, QStringLiteral("benchwatch"), QStringLiteral("Bench Watch"));
    // These two exist only as author maps inside the comments; no account or profile document is
    // made for them.
    const auto pier = snippet(QStringLiteral("pier-member"), QStringLiteral("pierwatch"), QStringLiteral("Pier Watch"));
    const auto ridge = snippet(QStringLiteral("ridge-member"), QStringLiteral("ridgewalker"), QStringLiteral("Ridge Walker"));
    const auto path = [](const QString& text) { return oravel::core::ResourcePath::parse(text); };
    const QString responses = QStringLiteral("posts/") + postId + QStringLiteral("/responses/");
    QList<oravel::core::Write> writes;
    writes.append(oravel::core::Write::set(path(QStringLiteral("userProfiles/") + uid),
                                           {{"username", Value::string("benchwatch")},
                                            {"displayName", Value::string("Bench Watch")},
                                            {"status", Value::string("active")}}));
    // The response count is written by hand and has to match the documents below: r1, r2 and r3
    // make 3.
    writes.append(oravel::core::Write::set(
        path(QStringLiteral("posts/") + postId),
        {{"author", Value::map(member)},          {"title", Value::string("Lights over the ridge")},
         {"body", Value::string("Three silent lights drifted north over the ridge at dusk.")},
         {"category", Value::string("news")},     {"status", Value::string("published")},
         {"statusContext", Value::string("")},    {"datePublished", timestampAt(0)},
         {"views", Value::integer(0)},            {"responses", Value::integer(3)}}));
    // This response has the latest time of the three, minute 30 against 20 and 10, and it is the
    // one with replies. The hold mode opens the replies of the first item in the list, so it
    // counts on this response being listed first.
    auto first = comment(pier, QStringLiteral("Seen from the pier too, at 52.37, 4.90 - three lights, no sound."), 30);
    // Matches the replies x1 and x2 written further down; change the number along with them.
    first.insert(QStringLiteral("replies"), Value::integer(2));
    writes.append(oravel::core::Write::set(path(responses + QStringLiteral("r3")), first));
    writes.append(oravel::core::Write::set(
        path(responses + QStringLiteral("r2")),
        comment(ridge, QStringLiteral("Buy cheap telescopes here!"), 20, QStringLiteral("hidden"),
                QStringLiteral("spamming, notAnomalyRelated"))));
    writes.append(oravel::core::Write::set(path(responses + QStringLiteral("r1")),
                                           comment(member, QStringLiteral("Thanks, @pierwatch - same time here."), 10)));
    // Places a reply under r3 in both its path and its responseId field, so the two cannot drift
    // apart. It appends to the same list of writes as the rest.
    auto reply = [&](const QString& id, const oravel::core::ValueMap& author, const QString& body, int minute,
                     const QString& status, const QString& context) {
        auto fields = comment(author, body, minute, status, context);
        fields.insert(QStringLiteral("responseId"), Value::string(QStringLiteral("r3")));
        writes.append(oravel::core::Write::set(path(responses + QStringLiteral("r3/replies/") + id), fields));
    };
    reply(QStringLiteral("x1"), ridge, QStringLiteral("Same here, from the north shore."), 40, QStringLiteral("published"), {});
    reply(QStringLiteral("x2"), ridge, QStringLiteral("You are all blind."), 50, QStringLiteral("hidden"),
          QStringLiteral("toxicity"));
    // The profile, the post, three responses and two replies go in together as one commit of seven
    // writes.
    oravel::PluginRegistry::global().require<oravel::BackendConnection>().embedded()->store().commit(writes);
}

// Fetches the seeded post and blocks until it is there, so seedDiscussion() has to run first.
oravel::AnyPost loadPost()
{
    std::optional<oravel::AnyPost> post;
    bool done = false;
    // The coroutine takes its targets as parameters instead of captures. Parameters are kept in
    // the coroutine's frame, while captures would belong to the temporary lambda object, which is
    // gone after this statement even if the coroutine is still suspended.
    auto task = [](std::optional<oravel::AnyPost>& out, bool& done) -> QCoro::Task<> {
        out = co_await oravel::PostStore::get(postId);
        done = true;
    }(post, done);
    waitFor([&] { return done; });
    // Throws std::bad_optional_access if the wait ran out before a post arrived.
    return post.value();
}

// Creates the account and returns its uid, which doubles as the sign that the coroutine is done.
// It also saves the profile in the app's preferences, with the same names that seedDiscussion()
// later writes on the backend side.
QString signUp()
{
    QString uid;
    auto task = [](QString& out) -> QCoro::Task<> {
        const auto user = co_await oravel::accountService().createAccount(QStringLiteral("bench@example.org"),
                                                                          QStringLiteral("Str0ng-enough!"));
        out = user.uid;
    }(uid);
    waitFor([&] { return !uid.isEmpty(); });
    oravel::UserProfile profile;
    profile.id = uid;
    profile.username = QStringLiteral("benchwatch");
    profile.displayName = QStringLiteral("Bench Watch");
    profile.status = QStringLiteral("active");
    oravel::UserProfilePreferences::saveToPreferences(profile);
    return uid;
}

// Pushes the post's page and waits until it is visible. The page is looked up on each pass, since
// it may appear only after the event loop has run.
oravel::PostDetailPage* openPost(QWidget& window)
{
    oravel::Navigator::push(oravel::Routes::post(loadPost(), false));
    oravel::PostDetailPage* page = nullptr;
    waitFor([&] {
        page = window.findChild<oravel::PostDetailPage*>();
        return page && page->isVisible();
    });
    return page;
}

// Repeats the sentence once more than the whole number that fits, then cuts. At 72 characters a
// sentence, 5,000 needs 69 + 1 = 70 copies, 5,040 characters, trimmed to 5,000. The extra copy
// covers the remainder of the division.
QString draft(int length)
{
    const QString sentence = QStringLiteral("The lights hovered over the ridge, then drifted north towards the lake. ");
    return sentence.repeated(length / sentence.size() + 1).left(length);
}

// This clock counts the CPU time of the calling thread, so it has to be read on the UI thread.
// Time spent waiting or in other threads is not in it.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Press {
    // From just before the key event is built until the pending events are done, including any
    // time the thread was not running.
    double wallMs;
    double cpuMs;  // the UI thread's own time: what a loaded machine does not add to
};

// Presses one key in the editor and waits until the UI thread is idle again.
Press press(QWidget* editor, char key)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    const QString text(QLatin1Char{key});
    // The key code is the letter's distance from 'a' added to Key_A, so 'c' gives Key_C. This
    // holds for lowercase letters a to z, which is what the callers pass.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A + (key - 'a'), Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A + (key - 'a'), Qt::NoModifier, text);
    QApplication::sendEvent(editor, &down);
    QApplication::sendEvent(editor, &up);
    // The events sent above are handled before sendEvent() returns; what they left in the queue,
    // such as repaints, runs here and counts towards the key.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return {timer.nsecsElapsed() / 1e6, threadCpuMs() - cpuStart};
}

// Has to be the key under which the form itself keeps its draft: the runs plant a draft under it,
// count the writes to it and read the result back from it.
const QString draftKey = QStringLiteral("draftBodyOfResponse_") + postId;

// The draft is stored before the page is opened, so that the form finds it as a kept draft when it
// is created.
oravel::ResponseForm* openFormWithDraft(QWidget& window, const QString& text)
{
    oravel::preferenceStore().setString(draftKey, text);
    oravel::PostDetailPage* page = openPost(window);
    page->panel()->animateTo(oravel::SlidingPanel::snapPoint);
    // Gives the panel time to reach its snap point, so the animation does not run into the first
    // keys measured.
    pause(800);
    oravel::ResponseForm* form = page->responseForm();
    form->field()->editor()->setFocus();
    // Both runs are about typing at the end of the text, so the cursor is moved there.
    form->field()->editor()->moveCursor(QTextCursor::End);
    return form;
}

// The figures come in by non-const reference because at() sorts them.
void report(const QString& what, Figures& wall, Figures& cpu)
{
    line(what);
    line(QStringLiteral("  key press handling, median:          %1 ms").arg(wall.at(0.5), 0, 'f', 2));
    line(QStringLiteral("  key press handling, 95th percentile: %1 ms").arg(wall.at(0.95), 0, 'f', 2));
    line(QStringLiteral("  key press handling, longest:         %1 ms").arg(wall.at(1.0), 0, 'f', 2));
    line(QStringLiteral("  UI thread CPU per key, median:       %1 ms").arg(cpu.at(0.5), 0, 'f', 2));
    line(QStringLiteral("  UI thread CPU per key, 95th pct.:    %1 ms").arg(cpu.at(0.95), 0, 'f', 2));
}

// A kept draft of 5,000 characters: the field holds its first 2,000, and
// keys typed at its end are refused.
oravel::ResponseForm* measureFullField(QWidget& window, int keys)
{
    oravel::ResponseForm* form = openFormWithDraft(window, draft(draftLength));
    // The second number is read back from the field, so the output shows how much of the draft was
    // really taken.
    line(QStringLiteral("a %1-character draft opens as %2 characters (the limit)")
             .arg(draftLength)
             .arg(form->field()->text().size()));
    Figures wall, cpu;
    for (int i = 0; i < keys; ++i) {
        const Press pressed = press(form->field()->editor(), char('a' + i % 26));
        wall.add(pressed.wallMs);
        cpu.add(pressed.cpuMs);
        // Lies outside the time taken by press(). Work that a timer starts during this gap is
        // therefore not in the figures.
        pause(125);
    }
    report(QStringLiteral("typing at the end of the full field (%1 keys):").arg(keys), wall, cpu);
    return form;
}

// Typing that is taken: from a draft that leaves room for every key to the limit.
void measureTyping(oravel::ResponseForm* form, int keys)
{
    constexpr int bursts = 10;
    constexpr int burstKeys = 6;
    // Leaves room for each key of both runs, plus ten characters. With a limit of 2,000 and 240
    // keys the draft starts at 2,000 - 240 - 60 - 10 = 1,690, stands at 1,930 after the steady run
    // and ends at 1,990, so no key is refused.
    const int start = oravel::CommentForm::maxLength - keys - bursts * burstKeys - 10;
    // The member shortens the draft (as a whole, as a paste would) and types on.
    form->field()->setText(draft(start));
    // Written before the counter below is connected, so this write is not counted.
    oravel::preferenceStore().setString(draftKey, form->field()->text());
    auto* editor = form->field()->editor();

    int writes = 0;
    // Counts changes to this draft's key and ignores other preferences: the comparison adds 1 for
    // a match and 0 otherwise.
    QObject::connect(&oravel::preferenceStore(), &oravel::PreferenceStore::changed,
                     [&](const QString& changed) { writes += changed == draftKey; });

    Figures wall, cpu;
    QElapsedTimer steady;
    steady.start();
    for (int i = 0; i < keys; ++i) {
        const Press pressed = press(editor, char('a' + i % 26));
        wall.add(pressed.wallMs);
        cpu.add(pressed.cpuMs);
        pause(125);
    }
    // Covers the gaps as well as the key handling, so 240 keys take at least 30 seconds. The
    // writes per second are based on this real time.
    const double steadySeconds = steady.elapsed() / 1000.0;
    // Taken before the pause further down, whose own write does not belong to the steady run.
    const int steadyWrites = writes;
    report(QStringLiteral("typing at the end of a %1-character draft (%2 keys, up to %3 characters):")
               .arg(start)
               .arg(keys)
               .arg(start + keys),
           wall, cpu);
    line(QStringLiteral("steady typing, a key every 125 ms: %1 keys in %2 s, %3 preference writes (%4 per second)")
             .arg(keys)
             .arg(steadySeconds, 0, 'f', 1)
             .arg(steadyWrites)
             .arg(steadyWrites / steadySeconds, 0, 'f', 2));

    pause(700);  // the pause after the steady run stores once
    // Starts the burst count from zero once the write that closes the steady run is out of the
    // way.
    writes = 0;
    QElapsedTimer bursty;
    bursty.start();
    // Each burst is six keys 100 ms apart and then a longer rest; with the last key's own gap, the
    // field is quiet for 800 ms. A burst takes at least 1.3 seconds, so ten take 13 or more, and
    // one write per rest would give 10 writes, at most about 0.77 per second.
    for (int b = 0; b < bursts; ++b) {
        for (int i = 0; i < burstKeys; ++i) {
            press(editor, char('a' + i));
            pause(100);
        }
        pause(700);
    }
    line(QStringLiteral("typing in %1 bursts with 700 ms pauses: %2 preference writes in %3 s (%4 per second)")
             .arg(bursts)
             .arg(writes)
             .arg(bursty.elapsed() / 1000.0, 0, 'f', 1)
             .arg(writes / (bursty.elapsed() / 1000.0), 0, 'f', 2));
    // The two lengths agree when the last rest was long enough for the whole text to be stored. A
    // missing draft shows as 0.
    line(QStringLiteral("draft stored at the end: %1 characters, the field holds %2")
             .arg(oravel::preferenceStore().getString(draftKey).value_or(QString()).size())
             .arg(form->field()->text().size()));
}

int hold(QWidget& window, int seconds, bool dark, const QString& language, const QString& scene)
{
    // Theme and language come first, so the page is built with them.
    if (dark)
        oravel::Theme::instance().apply(oravel::darkThemeData());
    oravel::Localization::instance().setLanguage(language);
    oravel::PostDetailPage* page = openPost(window);
    page->panel()->animateTo(1.0);
    oravel::ResponseListItem* first = nullptr;
    waitFor([&] {
        oravel::CommentStream* stream = page->responses()->stream();
        // Three is the number of seeded responses, the hidden one included. Until all have items
        // in the stream, the first item may not be the final one, so it is not picked earlier.
        // Change the number with the seed data.
        if (stream && stream->commentItems().size() == 3)
            first = qobject_cast<oravel::ResponseListItem*>(stream->commentItems().first());
        return first != nullptr;
    });
    oravel::ReplyStream* replies = first->responseDetail()->replies();
    // The replies get their panel some time after the response is shown, so it can be opened only
    // after this wait.
    waitFor([&] { return replies->panel() != nullptr; });
    replies->panel()->setExpanded(true, false);
    pause(800);
    // Any scene name other than "sheet" opens the menu, including a mistyped one.
    if (scene == QLatin1String("sheet"))
        first->responseDetail()->replyLink()->click();
    else
        first->openMenu();
    pause(seconds * 1000);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Set before QApplication, which picks its platform plugin while it is constructed. The choice
    // falls on offscreen only if the caller named no platform and there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("keys"), QStringLiteral("Keys typed steadily."), QStringLiteral("N"), QStringLiteral("240")});
    parser.addOption({QStringLiteral("hold"), QStringLiteral("Only show the discussion for S seconds."), QStringLiteral("S")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("With --hold: the dark theme.")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("With --hold: the interface language."), QStringLiteral("CODE"), QStringLiteral("en")});
    parser.addOption({QStringLiteral("scene"), QStringLiteral("With --hold: menu or sheet."), QStringLiteral("NAME"), QStringLiteral("menu")});
    parser.addHelpOption();
    // Prints the help or reports an unknown option and exits the program by itself, before any
    // directory is touched.
    parser.process(application);

    const QString runDir = QDir::tempPath() + QStringLiteral("/oravel-response-form-bench-run");
    const QString configDir = QDir::tempPath() + QStringLiteral("/oravel-response-form-bench-config");
    // Both directories are emptied at the start and not at the end, so the data of the last run
    // stays there to be looked at until the next one.
    QDir(runDir).removeRecursively();
    QDir(configDir).removeRecursively();
    QDir().mkpath(runDir);
    // Has to come before the window and the app are created, so that startup code reads these
    // values.
    qputenv("ORAVEL_DATA_DIR", runDir.toUtf8());
    qputenv("ORAVEL_CONFIG_DIR", configDir.toUtf8());
    qputenv("ORAVEL_NO_KEYCHAIN", "1");

    oravel::MainWindow window;
    window.resize(480, 900);
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();
    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    // The app counts as started once its stream page exists; until then the loop keeps startup
    // going for up to two minutes.
    if (!waitFor([&] { return window.findChild<QWidget*>(QStringLiteral("PostStreamPage")); }, 120000)) {
        line(QStringLiteral("the app did not start"));
        return 1;
    }
    // The uid from the sign-up goes into the post's author, which makes it the member's own post.
    // Nothing that opens the post can run before this.
    seedDiscussion(signUp());
    if (parser.isSet(QStringLiteral("hold")))
        return hold(window, parser.value(QStringLiteral("hold")).toInt(), parser.isSet(QStringLiteral("dark")),
                    parser.value(QStringLiteral("language")), parser.value(QStringLiteral("scene")));
    // Text that is not a number reads as 0 and becomes 1. The upper bound keeps the starting draft
    // of the typing run well above zero: 2,000 - 1,500 - 60 - 10 leaves 430 characters.
    const int keys = std::clamp(parser.value(QStringLiteral("keys")).toInt(), 1, 1500);
    // The inner call runs first, with 60 keys into the full field whatever --keys says, and hands
    // its open form on to the typing run, which works on the same page.
    measureTyping(measureFullField(window, 60), keys);
    return 0;
}
