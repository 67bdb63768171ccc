#include "command_line_info.h"
#include "generated_plugin_registrant.h"
#include "heap_arenas.h"
#include "main_window.h"
#include "quit_on_signal.h"

#include "app/outside_location.h"
#include "app/single_instance.h"
#include "main/main.h"
#include "platform/system/plugin_registry.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>

#ifdef Q_OS_MACOS
void oravelEnableSecureRestorableState();
#endif

int main(int argc, char* argv[])
{
    oravel::shareOneHeapArena();
    if (const auto exitCode = oravel::CommandLineInfo::answer(argc, argv))
        return *exitCode;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    QApplication::setQuitOnLastWindowClosed(true);
    // Lets the desktop match windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.oravel.Oravel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.oravel.Oravel")));
    oravel::QuitOnSignal quitOnSignal;

    // A location on the command line or as an "oravel:" link; a second start
    // hands it to the running app and ends.
    const std::optional<QString> location = oravel::OutsideLocation::fromArguments(QApplication::arguments());
    if (!location) {
        std::fprintf(stderr, "oravel: not a location the app opens: %s\n",
                     qPrintable(QApplication::arguments().value(1)));
    }
    oravel::SingleInstance instance(oravel::SingleInstance::nameForUser());
    if (instance.handOff(location.value_or(QString())))
        return 0;
    instance.listen();

#ifdef Q_OS_MACOS
    oravelEnableSecureRestorableState();
#endif

    oravel::MainWindow window;
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();
    QObject::connect(&instance, &oravel::SingleInstance::locationReceived, &window, [&window](const QString& asked) {
        window.showNormal();
        window.raise();
        window.activateWindow();
        if (const auto path = oravel::OutsideLocation::parse(asked))
            oravel::OutsideLocation::request(*path);
    });
    oravel::OutsideLocation::request(location.value_or(QString()));

    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    const int exitCode = QApplication::exec();
    // The services go while the application object they were made under
    // still exists; left to static destruction they would outlive it.
    oravel::PluginRegistry::global().clear();
    return exitCode;
}
