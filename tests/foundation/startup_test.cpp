#include "app/app.h"
#include "generated_plugin_registrant.h"
#include "main/app_startup_steps.h"
#include "main/main.h"
#include "main/startup_failure_view.h"
#include "main/startup_sequence.h"
#include "main/startup_steps.h"
#include "main_window.h"
#include "platform/config/dot_env.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"

#include "oravel/build_config.h"
#include "app_services.h"
#include "platform/backend/backend_connection.h"
#include "test_support.h"

#include <qcoro/qcorotimer.h>

#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravel;

namespace {

// Records the order of the steps and the log lines between them.
class RecordingSteps : public StartupSteps {
public:
    // The journal is the fixture's own list, held by reference, so it must outlive the steps. With
    // no failAt given, no step name matches and none throws.
    explicit RecordingSteps(QStringList& journal, QString failAt = {})
        : journal_(journal)
        , failAt_(std::move(failAt))
    {
    }

    QCoro::Task<> readEnvironmentFile() override { co_await step(QStringLiteral("env")); }
    void prepareUi() override { note(QStringLiteral("ui")); }
    QCoro::Task<> initializeLocalization() override { co_await step(QStringLiteral("l10n")); }
    void restrictLocalizationLog() override { note(QStringLiteral("l10nLog")); }
    QCoro::Task<> connectBackend() override { co_await step(QStringLiteral("backend")); }
    QCoro::Task<> activateAppCheck() override { co_await step(QStringLiteral("appCheck")); }
    void registerEmailSignIn() override { note(QStringLiteral("emailSignIn")); }
    QCoro::Task<> loadUserProfilePreferences() override { co_await step(QStringLiteral("profile")); }
    QCoro::Task<> loadMapPreferences() override { co_await step(QStringLiteral("map")); }
    void showRootView() override { note(QStringLiteral("root")); }

private:
    void note(const QString& name)
    {
        // The name is noted before the throw, so a failing step still appears in the journal.
        journal_ << name;
        if (name == failAt_)
            throw std::runtime_error("backend unreachable");
    }
    // A real asynchronous wait, so the order is proven across suspensions.
    QCoro::Task<> step(QString name)
    {
        // The timer lives in the coroutine's frame and so survives the suspension. The name is
        // taken by value for the same reason: a reference to the caller's temporary could dangle
        // after the wait.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer;
        note(name);
    }

    QStringList& journal_;
    QString failAt_;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NamedLogger::setBuildMode(BuildMode::Debug);
        NamedLogger::setPrinter([this](const LogRecord& record) {
            // Other loggers may write during a run; only the lines of "Main" belong to the
            // expected order.
            if (record.loggerName == QLatin1String("Main"))
                journal << QStringLiteral("[%1] %2").arg(logLevelName(record.level), record.message);
        });
    }
    void TearDown() override { NamedLogger::resetPrinter(); }

    QStringList journal;
};

TEST_F(StartupTest, RunsTheThirteenStepsInOrderWithTheirLogLines)
{
    RecordingSteps steps(journal);
    const auto failure = oravel::testing::await(StartupSequence::run(steps));
    EXPECT_FALSE(failure.has_value());
    const QString flavor = QString::fromUtf8(build_config::flavor);
    const QString emulators = build_config::useEmulators ? QStringLiteral("true") : QStringLiteral("false");
    // The 13 entries are ten steps and three log lines. Flavor and emulator flag come from the
    // build configuration, so the list holds for each build variant.
    EXPECT_EQ(journal, (QStringList{
                           "[DEBUG] Running the main method ...", "env", "ui", "l10n", "l10nLog",
                           "[DEBUG] FLAVOR: " + flavor, "backend", "appCheck", "emailSignIn",
                           "[DEBUG] USE_EMULATORS: " + emulators, "profile", "map", "root"}));
}

TEST_F(StartupTest, AFailingStepStopsTheSequenceAndSaysWhy)
{
    RecordingSteps steps(journal, QStringLiteral("backend"));
    const auto failure = oravel::testing::await(StartupSequence::run(steps));
    ASSERT_TRUE(failure.has_value());
    // The failure carries a readable title for the step, not the method's name, while the message
    // is the text of the exception.
    EXPECT_EQ(failure->step, QStringLiteral("Connecting to the backend"));
    EXPECT_EQ(failure->message, QStringLiteral("backend unreachable"));
    EXPECT_FALSE(journal.contains(QStringLiteral("appCheck")));
    EXPECT_FALSE(journal.contains(QStringLiteral("root")));
    // The error line must be the last entry, so nothing ran or logged after it.
    EXPECT_TRUE(journal.last().startsWith(QStringLiteral("[ERROR] Connecting to the backend failed")));
}

TEST_F(StartupTest, ReleaseBuildPrintsNothing)
{
    NamedLogger::setBuildMode(BuildMode::Release);
    RecordingSteps steps(journal);
    oravel::testing::await(StartupSequence::run(steps));
    // TearDown resets only the printer, so the build mode is put back here for the tests that
    // follow.
    NamedLogger::setBuildMode(BuildMode::Debug);
    // Log lines start with a bracket and step names contain none, so the filter picks out just the
    // log lines.
    EXPECT_EQ(journal.filter(QStringLiteral("[")).size(), 0);
}

// The real entry routine against the real platform services.
class AppEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the app at an empty temporary folder. DotEnv is a single shared object, so values
        // read by an earlier test are dropped as well.
        qputenv("ORAVEL_ASSETS_DIR", assets.path().toUtf8());
        DotEnv::instance().reset();
    }
    void TearDown() override
    {
        qunsetenv("ORAVEL_ASSETS_DIR");
        DotEnv::instance().reset();
    }

    void writeEnv(const QByteArray& text)
    {
        // The file is closed when this object goes out of scope, so the text is on disk before the
        // caller starts the app.
        QFile file(assets.filePath(QStringLiteral(".env")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir assets;
    oravel::testing::AppServices services;  // the runner's real plug-ins on a fresh embedded backend
    PluginRegistry& registry = PluginRegistry::global();
    // Declared last and therefore destroyed first, while the services its content may use still
    // exist.
    MainWindow window;
};

TEST_F(AppEntryTest, WithoutEnvFileTheAppStartsOnTheHomeScreen)
{
    oravel::testing::await(oravel::main(window, registry));
    EXPECT_NE(qobject_cast<App*>(window.centralWidget()), nullptr);
    // A missing file is accepted and still counts as initialized, unlike the empty file tested
    // below.
    EXPECT_TRUE(DotEnv::instance().isInitialized());
    EXPECT_EQ(services.connection().endpoints().mode, BackendEndpoints::Mode::Embedded);
}

TEST_F(AppEntryTest, EnvFileIsReadBeforeTheRootViewShows)
{
    writeEnv("OPENAI_API_KEY=\"sk-test\"\n");
    oravel::testing::await(oravel::main(window, registry));
    EXPECT_NE(qobject_cast<App*>(window.centralWidget()), nullptr);
    // The quotes around the value in the file are not part of what is read back.
    EXPECT_EQ(DotEnv::instance().value(QStringLiteral("OPENAI_API_KEY")), QStringLiteral("sk-test"));
}

TEST_F(AppEntryTest, AnEmptyEnvFileStopsStartUpWithAnExplanation)
{
    // A file holding nothing but a line break counts as empty.
    writeEnv("\n");
    oravel::testing::await(oravel::main(window, registry));
    // The entry routine returns normally even when a step fails; the failure shows only in the
    // view it puts into the window.
    auto* view = qobject_cast<StartupFailureView*>(window.centralWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("failedStep"))->text(),
              QStringLiteral("Reading the environment file failed."));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("failureReason"))->text(),
              QStringLiteral("The environment file .env is empty"));
}

TEST_F(AppEntryTest, WithoutAPreferenceStoreStartUpStops)
{
    // Passed in place of the global registry, so that looking up a service finds nothing.
    PluginRegistry empty;
    oravel::testing::await(oravel::main(window, empty));
    EXPECT_NE(qobject_cast<StartupFailureView*>(window.centralWidget()), nullptr);
}

}  // namespace
