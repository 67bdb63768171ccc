/*
 * Carries out the start-up steps on one main window, with the services looked up in a plugin
 * registry.
 */
#pragma once

#include "main/startup_steps.h"

class QMainWindow;

namespace oravel {

class PluginRegistry;

// The app's own start-up work, against the platform services the runner
// registered.
class AppStartupSteps : public StartupSteps {
public:
    AppStartupSteps(QMainWindow& window, PluginRegistry& registry);

    QCoro::Task<> readEnvironmentFile() override;
    void prepareUi() override;
    QCoro::Task<> initializeLocalization() override;
    void restrictLocalizationLog() override;
    // A ClientError while restoring the session is logged and start-up goes on; an error from
    // connecting itself reaches the caller.
    QCoro::Task<> connectBackend() override;
    QCoro::Task<> activateAppCheck() override;
    void registerEmailSignIn() override;
    QCoro::Task<> loadUserProfilePreferences() override;
    QCoro::Task<> loadMapPreferences() override;
    void showRootView() override;

private:
    // Held by reference: the window and the registry must outlive this object and its suspended
    // steps.
    QMainWindow& window_;
    PluginRegistry& registry_;
};

}  // namespace oravel
