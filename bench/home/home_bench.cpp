// Home screen figures on the embedded backend.
//
//   home_bench [--posts N] [--cards N] [--data DIR]
//
// Seeds DIR (default: a folder beside the binary, reused between runs) with N
// generated posts, then starts itself again as the app: the child runs the
// runner's start-up in an offscreen window, reports when the first post card
// is painted, scrolls the home list as a reader would (a fixed distance every
// 16 ms frame) until it holds the wanted number of cards, and reports the
// frame times while scrolling, its resident memory and whether any card
// already shown was built again when a page loaded. The parent times the
// child from the moment it starts the process.
//
// A frame's time is how long the UI thread was busy between two frame ticks:
// the scroll step, the layout, painting, and whatever else ran then (a page
// arriving and its cards being built). Above 16 ms a frame is missed.

#include "generated_plugin_registrant.h"
#include "heap_arenas.h"
#include "main_window.h"

#include "common/bench_report.h"
#include "common/figures.h"
#include "common/frame_clock.h"
#include "common/seeded_folder.h"

#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_stream_page.h"
#include "content/posts/views/post_card.h"
#include "main/main.h"
#include "content/posts/models/post_list.h"
#include "platform/system/plugin_registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

namespace {

using oravel::bench::BenchReport;
using oravel::bench::Figures;
using oravel::bench::FrameClock;
using oravel::bench::SeededFolder;

void line(const QString& text)
{
    BenchReport::line(text);
}

// The child: the app itself, watched from inside.
class HomeProbe : public QObject {
public:
    HomeProbe(QMainWindow& window, int wantedCards)
        : window_(window)
        , wanted_(wantedCards)
    {
        qApp->installEventFilter(this);
        tick_.setTimerType(Qt::PreciseTimer);
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(frameMs);
    }

    static constexpr int frameMs = 16;
    static constexpr int scrollStepPx = 120;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!firstCardSeen_ && event->type() == QEvent::Paint && qobject_cast<oravel::PostCard*>(watched)) {
            firstCardSeen_ = true;
            line(QStringLiteral("first-card"));
        }
        return false;
    }

private:
    void step()
    {
        if (!firstCardSeen_)
            return;
        if (!page_)
            page_ = window_.findChild<oravel::PostStreamPage*>();
        oravel::PostStream* stream = page_ ? page_->stream() : nullptr;
        if (!stream)
            return;
        rememberCards(stream);
        if (firstPageKiB_ < 0)
            firstPageKiB_ = BenchReport::residentKiB();
        const double busyMs = clock_.lap();
        if (scrolling_)
            frames_.add(busyMs);
        const oravel::PostList& list = page_->list();
        QScrollBar* bar = stream->verticalScrollBar();
        const bool atEnd = !list.hasMore() && !list.isFetching() && bar->value() == bar->maximum();
        if (stream->count() >= wanted_ || atEnd) {
            tick_.stop();
            report(stream->count());
            QApplication::exit(0);
            return;
        }
        // Scroll as a reader would, a little every frame.
        scrolling_ = true;
        bar->setValue(bar->value() + scrollStepPx);
    }

    void report(int cards)
    {
        line(QStringLiteral("cards %1").arg(cards));
        line(QStringLiteral("rebuilt %1").arg(rebuilt_));
        line(QStringLiteral("rss-kib %1").arg(BenchReport::residentKiB()));
        line(QStringLiteral("rss-first-kib %1").arg(firstPageKiB_));
        line(QStringLiteral("frames %1").arg(frames_.size()));
        line(QStringLiteral("frames-missed %1").arg(frames_.countAbove(frameMs)));
        line(QStringLiteral("frame-median-ms %1").arg(frames_.at(0.5), 0, 'f', 2));
        line(QStringLiteral("frame-p95-ms %1").arg(frames_.at(0.95), 0, 'f', 2));
        line(QStringLiteral("frame-max-ms %1").arg(frames_.at(1.0), 0, 'f', 2));
    }

    // Counts cards that were replaced although their post did not change.
    void rememberCards(oravel::PostStream* stream)
    {
        for (int index = 0; index < stream->count(); ++index) {
            QWidget* item = stream->itemAt(index);
            auto* card = qobject_cast<oravel::PostCard*>(item);
            if (!card)
                continue;
            const QString id = oravel::asPost(card->post()).postId.value_or(QString());
            auto known = seen_.find(id);
            if (known != seen_.end() && known.value() && known.value() != card)
                ++rebuilt_;
            seen_.insert(id, card);
        }
    }

    QMainWindow& window_;
    int wanted_;
    QTimer tick_;
    bool firstCardSeen_ = false;
    QPointer<oravel::PostStreamPage> page_;
    QHash<QString, QPointer<oravel::PostCard>> seen_;
    int rebuilt_ = 0;
    FrameClock clock_;
    bool scrolling_ = false;
    qint64 firstPageKiB_ = -1;
    Figures frames_;
};

int runApp(int argc, char* argv[], int wantedCards)
{
    oravel::shareOneHeapArena();  // as the app's own main does
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    oravel::MainWindow window;
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();
    HomeProbe probe(window, wantedCards);
    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    return QApplication::exec();
}

int runDriver(qint64 posts, int cards, const QString& dataDir)
{
    SeededFolder::ensure(dataDir, posts);
    const QString configDir = QDir::tempPath() + QStringLiteral("/oravel-home-bench-config");
    QDir(configDir).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORAVEL_DATA_DIR"), dataDir);
    environment.insert(QStringLiteral("ORAVEL_CONFIG_DIR"), configDir);
    environment.insert(QStringLiteral("ORAVEL_NO_KEYCHAIN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The plain Unix event loop reports each wake-up and each wait, which is
    // what the frame times are measured between.
    environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("--cards"), QString::number(cards)});
    QByteArray output;
    qint64 firstCardMs = -1;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
        if (firstCardMs < 0 && output.contains("first-card"))
            firstCardMs = timer.elapsed();
        if (timer.elapsed() > 300000) {
            child.kill();
            line(QStringLiteral("timed out"));
            return 1;
        }
    }
    QMap<QString, QString> figures;
    for (const QByteArray& row : output.split('\n')) {
        const QList<QByteArray> parts = row.trimmed().split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]));
    }
    line(QStringLiteral("posts in store:                      %1").arg(posts));
    line(QStringLiteral("process start to first card drawn:   %1 ms").arg(firstCardMs));
    line(QStringLiteral("cards after scrolling:               %1").arg(figures.value(QStringLiteral("cards"))));
    line(QStringLiteral("cards built again on page loads:     %1").arg(figures.value(QStringLiteral("rebuilt"))));
    line(QStringLiteral("resident memory at the first card:   %1 MB")
             .arg(figures.value(QStringLiteral("rss-first-kib")).toDouble() / 1024.0, 0, 'f', 1));
    line(QStringLiteral("resident memory after scrolling:     %1 MB")
             .arg(figures.value(QStringLiteral("rss-kib")).toDouble() / 1024.0, 0, 'f', 1));
    line(QStringLiteral("frames while scrolling:              %1").arg(figures.value(QStringLiteral("frames"))));
    line(QStringLiteral("frames over 16 ms:                   %1").arg(figures.value(QStringLiteral("frames-missed"))));
    line(QStringLiteral("frame time, median:                  %1 ms").arg(figures.value(QStringLiteral("frame-median-ms"))));
    line(QStringLiteral("frame time, 95th percentile:         %1 ms").arg(figures.value(QStringLiteral("frame-p95-ms"))));
    line(QStringLiteral("frame time, longest:                 %1 ms").arg(figures.value(QStringLiteral("frame-max-ms"))));
    return child.exitCode();
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const int cardsAt = int(arguments.indexOf(QStringLiteral("--cards")));
    const int cards = cardsAt > 0 ? arguments.value(cardsAt + 1).toInt() : 200;
    if (arguments.contains(QStringLiteral("--child")))
        return runApp(argc, argv, cards);

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("posts"), QStringLiteral("Posts in the store."), QStringLiteral("N"), QStringLiteral("100000")});
    parser.addOption({QStringLiteral("cards"), QStringLiteral("Cards to scroll through."), QStringLiteral("N"), QStringLiteral("200")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Data folder (reused)."), QStringLiteral("DIR")});
    parser.addHelpOption();
    parser.process(application);
    const qint64 posts = parser.value(QStringLiteral("posts")).toLongLong();
    const QString dataDir = parser.isSet(QStringLiteral("data"))
        ? parser.value(QStringLiteral("data"))
        : SeededFolder::defaultFor(QStringLiteral("home-bench"), posts);
    return runDriver(posts, cards, dataDir);
}
