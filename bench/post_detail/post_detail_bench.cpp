// Post detail figures on the embedded backend.
//
//   post_detail_bench [--posts N] [--openings N] [--data DIR]
//
// Seeds DIR (default: a folder beside the binary, reused between runs) with N
// generated posts, one post with 200 responses and one post with a
// 10,000-character body, then runs the app's start-up offscreen and measures:
//
//  - opening the post with 200 responses: from the push a card's title makes
//    to the post card painted, and to the first response painted in the
//    responses panel, opened at once (median and longest over the openings);
//  - another client's response (written by the server itself, as another
//    app's write lands) until it is painted in the open page;
//  - scrolling the long post a little every 16 ms frame, in a waiting event
//    loop as the app runs: the UI thread's busy time between frame ticks
//    (median, 95th percentile, longest), and how many of those frames really
//    painted the page.

#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "common/bench_report.h"
#include "common/figures.h"
#include "common/frame_clock.h"
#include "common/seeded_folder.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "backend/document_store.h"
#include "content/comments/views/comment_item.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/views/body.h"
#include "content/posts/views/post_card.h"
#include "core/write.h"
#include "main/main.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/sliding_panel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

using oravel::core::Value;

const QString discussedPost = QStringLiteral("bench-discussed");
const QString longPost = QStringLiteral("bench-long");
constexpr int responses = 200;

using oravel::bench::BenchReport;
using oravel::bench::Figures;
using oravel::bench::FrameClock;
using oravel::bench::SeededFolder;

void line(const QString& text)
{
    BenchReport::line(text);
}

Value timestampAt(int minute)
{
    const QDateTime when(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    return Value::timestamp(oravel::core::Timestamp::fromDateTime(when.addSecs(minute * 60LL)));
}

oravel::core::ValueMap author()
{
    return {{"id", Value::string("bench-member")},
            {"username", Value::string("benchwatch")},
            {"displayName", Value::string("Bench Watch")}};
}

oravel::core::ValueMap postFields(const QString& body)
{
    return {{"author", Value::map(author())},          {"title", Value::string("Lights over the ridge")},
            {"body", Value::string(body)},             {"category", Value::string("news")},
            {"status", Value::string("published")},    {"statusContext", Value::string("")},
            {"datePublished", timestampAt(0)},         {"views", Value::integer(0)},
            {"responses", Value::integer(responses)}};
}

oravel::core::ValueMap responseFields(const QString& postId, const QString& body, int minute)
{
    return {{"author", Value::map(author())}, {"body", Value::string(body)},
            {"postId", Value::string(postId)}, {"status", Value::string("published")},
            {"statusContext", Value::string("")}, {"datePublished", timestampAt(minute)}};
}

QString longBody()
{
    const QString sentence = QStringLiteral("The lights hovered over the ridge, then drifted north towards the lake. ");
    return sentence.repeated(10000 / sentence.size() + 1).left(10000);
}

// The generated posts, one post with its responses and one long post.
void writeBenchPosts(oravel::backend::DocumentStore& store)
{
    QList<oravel::core::Write> writes;
    const auto path = [](const QString& text) { return oravel::core::ResourcePath::parse(text); };
    writes.append(oravel::core::Write::set(path("posts/" + discussedPost),
                                           postFields(QStringLiteral("Three lights, seen by many."))));
    for (int i = 0; i < responses; ++i)
        writes.append(oravel::core::Write::set(
            path(QStringLiteral("posts/%1/responses/r%2").arg(discussedPost).arg(i, 3, 10, QChar('0'))),
            responseFields(discussedPost, QStringLiteral("Seen from the pier too, at %1.").arg(i), i)));
    writes.append(oravel::core::Write::set(path("posts/" + longPost), postFields(longBody())));
    store.commit(writes);
}

// Runs the event loop until the condition holds, looking every 5 ms; false
// after the time-out. The loop waits between looks, as the app's does, so
// the thread is idle when nothing is due.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Notes the first paint of a post card and of a comment item (optionally
// one showing a given text) after it is armed.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }

    void arm(QString wantedResponse = {})
    {
        wanted_ = std::move(wantedResponse);
        postMs = responseMs = -1;
        clock.start();
    }

    QElapsedTimer clock;
    qint64 postMs = -1;
    qint64 responseMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !clock.isValid())
            return false;
        if (postMs < 0 && qobject_cast<oravel::PostCard*>(watched) && inDetailPage(watched))
            postMs = clock.elapsed();
        if (responseMs < 0) {
            if (auto* item = qobject_cast<oravel::CommentItem*>(watched)) {
                if (wanted_.isEmpty() || item->body()->linkedText().text == wanted_)
                    responseMs = clock.elapsed();
            }
        }
        return false;
    }

private:
    static bool inDetailPage(QObject* object)
    {
        for (QObject* at = object; at; at = at->parent())
            if (qobject_cast<oravel::PostDetailPage*>(at))
                return true;
        return false;
    }

    QString wanted_;
};

oravel::AnyPost loadPost(const QString& id)
{
    std::optional<oravel::AnyPost> post;
    bool done = false;
    auto task = [](QString id, std::optional<oravel::AnyPost>& out, bool& done) -> QCoro::Task<> {
        out = co_await oravel::PostStore::get(id);
        done = true;
    }(id, post, done);
    waitFor([&] { return done; });
    return post.value();
}

// The detail page of a post once it is shown (closed ones may still be on
// their way out); null after the time-out.
oravel::PostDetailPage* shownPage(const QString& postId)
{
    QPointer<oravel::PostDetailPage> page;
    waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* candidate : top->findChildren<oravel::PostDetailPage*>())
                if (candidate->isVisible() && oravel::asPost(candidate->post()).postId == postId)
                    page = candidate;
        return !page.isNull();
    });
    return page;
}

// Pushes a post's page and opens its responses panel at once, as a reader
// who came for the responses taps it: collapsed, the panel shows only its
// toggle and the response form, so no response is drawn.
oravel::PostDetailPage* openWithResponses(const oravel::AnyPost& post)
{
    oravel::Navigator::push(oravel::Routes::post(post, false));
    oravel::PostDetailPage* page = shownPage(oravel::asPost(post).postId.value_or(QString()));
    if (page)
        page->panel()->setPosition(oravel::SlidingPanel::snapPoint);
    return page;
}

void measureOpenings(PaintWatch& watch, int openings)
{
    const oravel::AnyPost post = loadPost(discussedPost);
    Figures toPost, toResponse;
    for (int i = 0; i < openings; ++i) {
        watch.arm();
        openWithResponses(post);
        if (!waitFor([&] { return watch.postMs >= 0 && watch.responseMs >= 0; })) {
            line(QStringLiteral("opening %1 timed out").arg(i));
            return;
        }
        toPost.add(watch.postMs);
        toResponse.add(watch.responseMs);
        oravel::Navigator::pop();
        waitFor([] { return false; }, 100);  // let the closed page go
    }
    line(QStringLiteral("openings of a post with %1 responses: %2").arg(responses).arg(openings));
    line(QStringLiteral("push to post drawn, median:          %1 ms").arg(toPost.at(0.5)));
    line(QStringLiteral("push to post drawn, longest:         %1 ms").arg(toPost.at(1.0)));
    line(QStringLiteral("push to first response, median:      %1 ms").arg(toResponse.at(0.5)));
    line(QStringLiteral("push to first response, longest:     %1 ms").arg(toResponse.at(1.0)));
}

void measureLiveResponses(PaintWatch& watch, int count)
{
    const oravel::AnyPost post = loadPost(discussedPost);
    openWithResponses(post);
    watch.arm();
    waitFor([&] { return watch.responseMs >= 0; });
    waitFor([] { return false; }, 500);
    auto& store = oravel::PluginRegistry::global().require<oravel::BackendConnection>().embedded()->store();
    Figures arrival;
    for (int i = 0; i < count; ++i) {
        const QString body = QStringLiteral("Another member saw it as well (%1).").arg(i);
        watch.arm(body);
        store.commit({oravel::core::Write::set(
            oravel::core::ResourcePath::parse(QStringLiteral("posts/%1/responses/live%2-%3")
                                                  .arg(discussedPost)
                                                  .arg(QDateTime::currentMSecsSinceEpoch())
                                                  .arg(i)),
            responseFields(discussedPost, body, 100000 + int(QDateTime::currentSecsSinceEpoch() % 100000) + i))});
        if (!waitFor([&] { return watch.responseMs >= 0; }, 10000)) {
            line(QStringLiteral("live response %1 did not arrive").arg(i));
            break;
        }
        arrival.add(watch.responseMs);
        waitFor([] { return false; }, 200);
    }
    oravel::Navigator::pop();
    line(QStringLiteral("another client's response to drawn, median:  %1 ms").arg(arrival.at(0.5)));
    line(QStringLiteral("another client's response to drawn, longest: %1 ms").arg(arrival.at(1.0)));
}

// Notes whether anything in a scroll area's view was painted since it was
// last asked.
class ViewPaints : public QObject {
public:
    explicit ViewPaints(QScrollArea* area)
        : area_(area)
    {
        qApp->installEventFilter(this);
    }

    bool takePainted() { return std::exchange(painted_, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && area_ && watched->isWidgetType() &&
            area_->viewport()->isAncestorOf(static_cast<QWidget*>(watched)))
            painted_ = true;
        return false;
    }

private:
    QPointer<QScrollArea> area_;
    bool painted_ = false;
};

// The long post scrolled from top to bottom a little every 16 ms tick, in a
// waiting event loop: each step moves the view and the next turn of the loop
// paints it. A frame's time is the UI thread's busy time between two ticks.
void measureScrolling()
{
    const oravel::AnyPost post = loadPost(longPost);
    oravel::Navigator::push(oravel::Routes::post(post, false));
    QPointer<oravel::PostDetailPage> page = shownPage(longPost);
    waitFor([] { return false; }, 500);
    QScrollArea* area = page->scrollArea();
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(0);

    ViewPaints paints(area);
    FrameClock clock;
    Figures frames;
    int painted = 0;
    bool started = false;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double frameMs = clock.lap();
        const bool paintedFrame = paints.takePainted();
        if (started) {
            frames.add(frameMs);
            painted += paintedFrame ? 1 : 0;
        }
        if (bar->value() >= bar->maximum()) {
            tick.stop();
            loop.quit();
            return;
        }
        started = true;
        bar->setValue(bar->value() + 40);
    });
    tick.start(16);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    line(QStringLiteral("scrolling a %1-character post: %2 frames over %3 px, %4 of them painted")
             .arg(oravel::asPost(post).body.size())
             .arg(frames.size())
             .arg(bar->maximum())
             .arg(painted));
    line(QStringLiteral("frames over 16 ms:                   %1").arg(frames.countAbove(16.0)));
    line(QStringLiteral("frame time, median:                  %1 ms").arg(frames.at(0.5), 0, 'f', 2));
    line(QStringLiteral("frame time, 95th percentile:         %1 ms").arg(frames.at(0.95), 0, 'f', 2));
    line(QStringLiteral("frame time, longest:                 %1 ms").arg(frames.at(1.0), 0, 'f', 2));
    oravel::Navigator::pop();
}

// Shows the discussed post for a picture of the screen: in a theme and a
// language, its panel collapsed or open, for the given seconds.
int hold(int seconds, bool dark, const QString& language, bool panelOpen)
{
    if (dark)
        oravel::Theme::instance().apply(oravel::darkThemeData());
    oravel::Localization::instance().setLanguage(language);
    oravel::Navigator::push(oravel::Routes::post(loadPost(discussedPost), false));
    waitFor([] { return false; }, 1500);
    if (oravel::PostDetailPage* page = panelOpen ? shownPage(discussedPost) : nullptr)
        page->panel()->animateTo(oravel::SlidingPanel::snapPoint);
    waitFor([] { return false; }, seconds * 1000);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The plain Unix event loop reports each wake-up and each wait, which is
    // what the frame times are measured between.
    qputenv("QT_NO_GLIB", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("posts"), QStringLiteral("Posts in the store."), QStringLiteral("N"), QStringLiteral("100000")});
    parser.addOption({QStringLiteral("openings"), QStringLiteral("Times the post is opened."), QStringLiteral("N"), QStringLiteral("15")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Data folder (reused)."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("hold"), QStringLiteral("Only show the post for S seconds."), QStringLiteral("S")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("With --hold: the dark theme.")});
    parser.addOption({QStringLiteral("open"), QStringLiteral("With --hold: the responses panel open.")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("With --hold: the interface language."), QStringLiteral("CODE"), QStringLiteral("en")});
    parser.addHelpOption();
    parser.process(application);
    const qint64 posts = parser.value(QStringLiteral("posts")).toLongLong();
    const QString dataDir = parser.isSet(QStringLiteral("data"))
        ? parser.value(QStringLiteral("data"))
        : SeededFolder::defaultFor(QStringLiteral("post-detail-bench"), posts);
    SeededFolder::ensure(dataDir, posts, writeBenchPosts);
    // A copy, so live responses written here never change the seeded folder.
    const QString runDir = QDir::tempPath() + QStringLiteral("/oravel-post-detail-bench-run");
    QDir(runDir).removeRecursively();
    QDir().mkpath(runDir);
    for (const QString& name : QDir(dataDir).entryList(QDir::Files))
        QFile::copy(dataDir + QLatin1Char('/') + name, runDir + QLatin1Char('/') + name);
    const QString configDir = QDir::tempPath() + QStringLiteral("/oravel-post-detail-bench-config");
    QDir(configDir).removeRecursively();
    qputenv("ORAVEL_DATA_DIR", runDir.toUtf8());
    qputenv("ORAVEL_CONFIG_DIR", configDir.toUtf8());
    qputenv("ORAVEL_NO_KEYCHAIN", "1");

    oravel::MainWindow window;
    window.resize(480, 900);
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();
    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    if (!waitFor([&] { return oravel::Navigator::canPop() || window.findChild<QWidget*>(QStringLiteral("PostStreamPage")); },
                 120000)) {
        line(QStringLiteral("the app did not start"));
        return 1;
    }
    if (parser.isSet(QStringLiteral("hold")))
        return hold(parser.value(QStringLiteral("hold")).toInt(), parser.isSet(QStringLiteral("dark")),
                    parser.value(QStringLiteral("language")), parser.isSet(QStringLiteral("open")));
    line(QStringLiteral("posts in store:                      %1").arg(posts));
    PaintWatch watch;
    measureOpenings(watch, parser.value(QStringLiteral("openings")).toInt());
    measureLiveResponses(watch, 10);
    measureScrolling();
    return 0;
}
