// oravel-gallery: shows every control of the widget kit. Options:
//   --theme light|dark|system  --lang <code>  --open drawer|sheet|dialog|menu
//   --size WxH  --screenshot file.png (render the window to a PNG and exit)

#include "gallery_options.h"
#include "gallery_window.h"
#include "generated_plugin_registrant.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/backend_connection.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "theme/fonts.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_scope.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <exception>

using namespace oravel;

namespace {

// The services the runner registers, through the same call, and cleared
// again before the application goes.
class GalleryServices {
public:
    // Data, preferences and session of a throw-away member: the gallery
    // never reads or changes the app's own.
    explicit GalleryServices(const QTemporaryDir& scratch)
    {
        qputenv("ORAVEL_DATA_DIR", QDir(scratch.path()).filePath(QStringLiteral("data")).toUtf8());
        qputenv("ORAVEL_CONFIG_DIR", QDir(scratch.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("ORAVEL_NO_KEYCHAIN", "1");
        registerGeneratedPlugins(PluginRegistry::global());
    }
    ~GalleryServices() { PluginRegistry::global().clear(); }

    // Starts the backend the kit's pages read (the embedded one unless the
    // emulator variables name another); returns an error text on failure.
    QString connect()
    {
        QString failure;
        QEventLoop loop;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await PluginRegistry::global().require<BackendConnection>().connect();
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
            loop.quit();
        };
        auto connecting = run();
        if (!connecting.isReady())
            loop.exec();
        return failure;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("oravel-gallery"));
    gallery::GalleryOptions options;
    if (const QString error = gallery::GalleryOptions::parse(app.arguments(), options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    QTemporaryDir scratch;
    GalleryServices services(scratch);
    if (const QString failure = services.connect(); !failure.isEmpty()) {
        std::fprintf(stderr, "Could not start the backend: %s\n", qPrintable(failure));
        return 1;
    }
    PreferenceStore& store = PluginRegistry::global().require<PreferenceStore>();
    Fonts::registerBundled();
    Localization::instance().initialize(&store, QLocale(options.language));

    ThemeScope theme(&store, nullptr);
    if (options.theme != QLatin1String("system"))
        fireAndForget(&theme, theme.notifier().updateThemeMode(themeModeFromName(options.theme)));

    gallery::GalleryWindow window(theme);
    theme.setRoot(&window);
    window.resize(options.size);
    window.show();
    if (!options.open.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.open(options.open); });

    if (options.screenshot.isEmpty())
        return app.exec();

    // Let layouts settle and animations (slides, expansion) finish, then render.
    QTimer::singleShot(50, &window, [&] {
        if (options.open.isEmpty())
            MessageBars::of(&window).showPersistent(i18n("general.somethingReported", i18n("posts.post")),
                                                    i18n("buttons.okGotIt"), [] {});
    });
    QTimer::singleShot(900, &window, [&] {
        const bool saved = window.grab().save(options.screenshot, "PNG");
        if (!saved)
            std::fprintf(stderr, "Could not write %s\n", qPrintable(options.screenshot));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
