// Theme switch figures on the embedded backend.
//
//   theme_switch_bench [--posts N] [--cards N] [--switches N] [--shots DIR]
//
// Seeds a folder with N generated posts, then runs the app offscreen with
// the stored theme "dark": reports whether the first frame of the window was
// painted dark, scrolls the home list until it holds the wanted cards, then
// switches the theme back and forth through the notifier, as the theme
// picker does, and reports how long each switch keeps the window from
// painting (the time before the cross-fade can show its first frame), how
// long the first full frame in the new theme takes, and the parts of a
// switch, beside what setting the style sheet anew would cost.

#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "backend/content_seeder.h"
#include "backend/document_store.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_stream_page.h"
#include "main/main.h"
#include "platform/backend/paged_query.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "theme/role_palette.h"
#include "theme/style_sheet.h"
#include "theme/theme.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_scope.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>

namespace {

void line(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

int option(const QStringList& arguments, const QString& name, int fallback)
{
    const int at = int(arguments.indexOf(name));
    return at > 0 ? arguments.value(at + 1).toInt() : fallback;
}

class SwitchProbe : public QObject {
public:
    SwitchProbe(QMainWindow& window, int cards, int switches, QString shots)
        : window_(window)
        , cards_(cards)
        , switches_(switches)
        , shots_(std::move(shots))
    {
        qApp->installEventFilter(this);
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(20);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!firstFrameSeen_ && event->type() == QEvent::Paint && watched == &window_) {
            firstFrameSeen_ = true;
            const bool dark = window_.palette().color(QPalette::Window).lightness() < 128;
            line(QStringLiteral("first frame in the stored dark theme: %1").arg(dark ? "yes" : "no"));
        }
        return false;
    }

private:
    void step()
    {
        if (!page_)
            page_ = window_.findChild<oravel::PostStreamPage*>();
        oravel::PostStream* stream = page_ ? page_->stream() : nullptr;
        if (!stream || !oravel::ThemeScope::current())
            return;
        if (stream->count() < cards_ && (page_->list().hasMore() || page_->list().isFetching())) {
            stream->verticalScrollBar()->setValue(stream->verticalScrollBar()->maximum());
            return;
        }
        tick_.stop();
        line(QStringLiteral("cards on the list: %1, widgets in the window: %2")
                 .arg(stream->count())
                 .arg(window_.findChildren<QWidget*>().size()));
        measure();
        QApplication::exit(0);
    }

    // Whether a snapshot of an old theme still shows over the window.
    bool fading() const
    {
        for (const QLabel* snapshot : window_.findChildren<QLabel*>(QStringLiteral("themeTransitionSnapshot"))) {
            const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(snapshot->graphicsEffect());
            if (snapshot->isVisible() && (!effect || effect->opacity() > 0.0))
                return true;
        }
        return false;
    }

    void measure()
    {
        oravel::ThemeChangeNotifier& notifier = oravel::ThemeScope::current()->notifier();
        std::vector<double> blocked;
        std::vector<double> firstPaint;
        for (int i = 0; i < switches_; ++i) {
            const oravel::ThemeMode next = i % 2 == 0 ? oravel::ThemeMode::Light : oravel::ThemeMode::Dark;
            QElapsedTimer timer;
            timer.start();
            notifier.updateThemeMode(next);  // completes at once: the save is not awaited
            blocked.push_back(timer.nsecsElapsed() / 1e6);
            // The first frame of the new theme, painted in full under the
            // fading snapshot: the style reads its rules again here.
            QElapsedTimer paintTimer;
            paintTimer.start();
            window_.repaint();
            firstPaint.push_back(paintTimer.nsecsElapsed() / 1e6);
            // Let the cross-fade run out before the next switch (on a busy
            // machine its frames come late).
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 300 || (fading() && wait.elapsed() < 5000))
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            // The window after the fade, for a look at both themes.
            if (!shots_.isEmpty())
                window_.grab().save(QDir(shots_).filePath(next == oravel::ThemeMode::Dark ? "switched-dark.png" : "switched-light.png"));
        }
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        const auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
        line(QStringLiteral("switches: %1").arg(switches_));
        line(QStringLiteral("window still before the fade starts: median %1 ms, worst %2 ms")
                 .arg(median(blocked), 0, 'f', 1)
                 .arg(worst(blocked), 0, 'f', 1));
        line(QStringLiteral("first full repaint in the new theme: median %1 ms, worst %2 ms")
                 .arg(median(firstPaint), 0, 'f', 1)
                 .arg(worst(firstPaint), 0, 'f', 1));
        // Where the time goes, part by part, on a change to the other theme
        // and back.
        const oravel::ThemeTokens& current = oravel::Theme::tokens();
        const oravel::ThemeTokens& other = current.dark ? oravel::lightThemeData() : oravel::darkThemeData();
        const auto time = [](const std::function<void()>& part) {
            QElapsedTimer timer;
            timer.start();
            part();
            return timer.nsecsElapsed() / 1e6;
        };
        const double palette = time([&] { QApplication::setPalette(oravel::Theme::palette(other)); });
        const double rules = time([&] {
            qApp->style()->unpolish(qApp);
            qApp->style()->polish(qApp);
        });
        const double widgets = time([&] { oravel::RolePalette::applyAll(other); });
        const double hooks = time([&] { emit oravel::Theme::instance().changed(); });
        const double snapshot = time([&] { window_.grab(); });
        oravel::Theme::instance().apply(current);
        const double sheet = time([&] {
            qApp->setStyleSheet(QString());
            qApp->setStyleSheet(oravel::StyleSheet::build());
        });
        line(QStringLiteral("  application palette %1 ms, style rules dropped %2 ms, widgets' palettes %3 ms, widgets' own repaint hooks %4 ms")
                 .arg(palette, 0, 'f', 1)
                 .arg(rules, 0, 'f', 1)
                 .arg(widgets, 0, 'f', 1)
                 .arg(hooks, 0, 'f', 1));
        line(QStringLiteral("  the old frame taken for the cross-fade %1 ms").arg(snapshot, 0, 'f', 1));
        line(QStringLiteral("  (setting the style sheet anew, which a theme change no longer does: %1 ms)").arg(sheet, 0, 'f', 1));
    }

    QMainWindow& window_;
    int cards_;
    int switches_;
    QString shots_;  // folder for pictures of the window after a switch, if any
    QTimer tick_;
    bool firstFrameSeen_ = false;
    QPointer<oravel::PostStreamPage> page_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const int posts = option(arguments, QStringLiteral("--posts"), 300);
    const int cards = option(arguments, QStringLiteral("--cards"), 40);
    const int switches = option(arguments, QStringLiteral("--switches"), 6);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString base = QDir::tempPath() + QStringLiteral("/oravel-theme-bench");
    const QString dataDir = base + QStringLiteral("/data-") + QString::number(posts);
    const QString configDir = base + QStringLiteral("/config");
    QDir(configDir).removeRecursively();
    if (!QFile::exists(dataDir + QStringLiteral("/seeded"))) {
        QDir(dataDir).removeRecursively();
        QDir().mkpath(dataDir);
        {
            oravel::backend::DocumentStore store(oravel::backend::DocumentStore::Options{dataDir});
            oravel::backend::ContentSeeder::Options options;
            options.posts = posts;
            options.responsesPerPost = 0;
            options.repliesPerResponse = 0;
            oravel::backend::ContentSeeder::seed(store, options);
        }
        QFile(dataDir + QStringLiteral("/seeded")).open(QIODevice::WriteOnly);
    }
    qputenv("ORAVEL_DATA_DIR", dataDir.toLocal8Bit());
    qputenv("ORAVEL_CONFIG_DIR", configDir.toLocal8Bit());
    qputenv("ORAVEL_NO_KEYCHAIN", "1");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    oravel::MainWindow window;
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    // The stored choice is dark, as a returning member who chose it has.
    oravel::PluginRegistry::global().require<oravel::PreferenceStore>().setString(
        oravel::ThemeChangeNotifier::themeModeKey, QStringLiteral("dark"));
    window.resize(480, 900);
    window.show();
    const int shotsAt = int(arguments.indexOf(QStringLiteral("--shots")));
    SwitchProbe probe(window, cards, switches, shotsAt > 0 ? arguments.value(shotsAt + 1) : QString());
    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    return QApplication::exec();
}
