#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "main/main.h"
#include "platform/system/plugin_registry.h"

#include <QApplication>

#ifdef Q_OS_MACOS
void oravelEnableSecureRestorableState();
#endif

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravel"));
    QApplication::setOrganizationName(QStringLiteral("Oravel"));
    QApplication::setQuitOnLastWindowClosed(true);

#ifdef Q_OS_MACOS
    oravelEnableSecureRestorableState();
#endif

    oravel::MainWindow window;
    oravel::registerGeneratedPlugins(oravel::PluginRegistry::global());
    window.show();

    auto startup = oravel::main(window, oravel::PluginRegistry::global());
    return QApplication::exec();
}
