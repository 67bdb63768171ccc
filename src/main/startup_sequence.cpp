/*
 * Drives the start-up steps through an abstract interface and turns whatever they throw into a
 * value, so the caller gets a result and not an exception. A label is set ahead of the work it
 * describes; the handler pairs the current label with the exception's text, logs both and returns
 * them. An empty result means that the whole sequence ran.
 */
#include "main/startup_sequence.h"

#include "main/startup_steps.h"
#include "platform/log/named_logger.h"

#include "oravel/build_config.h"

#include <exception>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Main"));
}

// An exception_ptr gives no direct access to its object, so it is rethrown and caught by type.
// Something that is not a std::exception has no text to read and becomes "Unknown error".
QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace

// The steps object is held by reference across suspensions, so it must outlive the task.
QCoro::Task<std::optional<StartupSequence::Failure>> StartupSequence::run(StartupSteps& steps)
{
    // Declared outside the try block so that the handler can still read it.
    QString step;
    try {
        logger().log(QStringLiteral("Running the main method ..."));

        step = QStringLiteral("Reading the environment file");
        co_await steps.readEnvironmentFile();

        step = QStringLiteral("Preparing the interface");
        steps.prepareUi();

        step = QStringLiteral("Loading the interface languages");
        co_await steps.initializeLocalization();
        // Sets no label of its own: a throw here is reported as "Loading the interface languages".
        steps.restrictLocalizationLog();

        logger().debug(QStringLiteral("FLAVOR: ") + QString::fromUtf8(build_config::flavor));

        step = QStringLiteral("Connecting to the backend");
        co_await steps.connectBackend();

        step = QStringLiteral("Activating app attestation");
        co_await steps.activateAppCheck();

        step = QStringLiteral("Setting up sign-in");
        steps.registerEmailSignIn();

        logger().debug(QStringLiteral("USE_EMULATORS: ")
                       + (build_config::useEmulators ? QStringLiteral("true") : QStringLiteral("false")));

        step = QStringLiteral("Loading your profile");
        co_await steps.loadUserProfilePreferences();

        step = QStringLiteral("Loading your map preference");
        co_await steps.loadMapPreferences();

        step = QStringLiteral("Showing the app");
        steps.showRootView();
    } catch (...) {
        const Failure failure{step, describe(std::current_exception())};
        logger().error(failure.step + QStringLiteral(" failed: ") + failure.message);
        co_return failure;
    }
    co_return std::nullopt;
}

}  // namespace oravel
