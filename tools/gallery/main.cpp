// oravel-gallery: shows every control of the widget kit. Options:
//   --theme light|dark|system  --lang <code>  --open drawer|sheet|dialog|menu
//   --size WxH  --screenshot file.png (render the window to a PNG and exit)

#include "gallery_options.h"
#include "gallery_window.h"
#include "helpers/message_bars.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "theme/fonts.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_scope.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace oravel;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("oravel-gallery"));
    gallery::GalleryOptions options;
    if (const QString error = gallery::GalleryOptions::parse(app.arguments(), options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    // The gallery keeps its choices in a throw-away store, never the app's.
    QTemporaryDir scratch;
    PreferenceStore store(QDir(scratch.path()).filePath(QStringLiteral("gallery.ini")));
    Fonts::registerBundled();
    Localization::instance().initialize(&store, QLocale(options.language));

    ThemeScope theme(&store, nullptr);
    if (options.theme != QLatin1String("system"))
        theme.notifier().updateThemeMode(themeModeFromName(options.theme));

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
