#include "test_support.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravel::testing {

namespace {
QTemporaryDir* configFolder = nullptr;
}

QString configDir()
{
    return configFolder->path();
}

}  // namespace oravel::testing

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every test process gets its own preference folder, so tests never share
    // state with each other or with the user's own app.
    QTemporaryDir config;
    oravel::testing::configFolder = &config;
    qputenv("ORAVEL_CONFIG_DIR", config.path().toUtf8());

    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Deletions still queued run now, as they do when the app's event loop
    // ends; otherwise the leak check would count them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
