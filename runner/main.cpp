#include "command_line_info.h"
#include "generated_plugin_registrant.h"
#include "heap_arenas.h"
#include "main_window.h"
#include "quit_on_signal.h"

#include "main/main.h"
#include "platform/system/plugin_registry.h"

#include <QApplication>
#include <QIcon>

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

#ifdef Q_OS_MACOS
    oravelEnableSecureRestorableState();
#endif

    oravel::MainWindow window;
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();

    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    const int exitCode = QApplication::exec();
    // The services go while the application object they were made under
    // still exists; left to static destruction they would outlive it.
    oravel::PluginRegistry::global().clear();
    return exitCode;
}
