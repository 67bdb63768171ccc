/*
 * Awaits the start-up sequence and, if it returns a failure, replaces the window's central widget
 * with a view of it.
 */
#include "main/main.h"

#include "main/app_startup_steps.h"
#include "main/startup_failure_view.h"
#include "main/startup_sequence.h"

#include <QMainWindow>
#include <QPointer>

namespace oravel {

QCoro::Task<> main(QMainWindow& window, PluginRegistry& registry)
{
    // The window may be destroyed while start-up is suspended; the guard is then null and nothing
    // is shown.
    QPointer<QMainWindow> guard(&window);
    AppStartupSteps steps(window, registry);
    const auto failure = co_await StartupSequence::run(steps);
    if (failure && guard)
        guard->setCentralWidget(new StartupFailureView(*failure));
}

}  // namespace oravel
