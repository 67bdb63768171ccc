/*
 * Runs the gallery program as a child process, once per parameter set, and checks the PNG it
 * leaves behind. Each run gets a temporary folder that serves both as its home and as the place
 * for the picture, and draws through Qt's offscreen platform, so no display is needed. The picture
 * is loaded and measured only after the process has ended, and the child's error output is
 * attached to the checks on how it ended.
 */
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct GalleryRun {
    const char* name;
    QStringList arguments;
    QSize size;
};

// googletest finds this overload by argument-dependent lookup and prints a run by its name instead
// of dumping its bytes.
void PrintTo(const GalleryRun& run, std::ostream* out) { *out << run.name; }

class GalleryStart : public ::testing::TestWithParam<GalleryRun> {};

// The gallery registers the platform services the way the runner does; a
// page of the kit that reads one of them aborts the program otherwise.
TEST_P(GalleryStart, RendersItsWindowToAPictureAndExitsCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("gallery.png"));

    QProcess gallery;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own folders, so a developer's settings never leak in.
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    // The child starts from a copy of this process's environment, so emulator hosts set in the
    // calling shell would reach it unless removed here.
    for (const char* name : {"FIRESTORE_EMULATOR_HOST", "FIREBASE_AUTH_EMULATOR_HOST", "FUNCTIONS_EMULATOR_HOST"})
        environment.remove(QString::fromLatin1(name));
    gallery.setProcessEnvironment(environment);
    gallery.start(QStringLiteral(ORAVEL_GALLERY),
                  GetParam().arguments + QStringList{QStringLiteral("--screenshot"), picture});
    // Both limits are in milliseconds: 10 seconds to start and 90 to finish.
    ASSERT_TRUE(gallery.waitForStarted(10000)) << gallery.errorString().toStdString();
    ASSERT_TRUE(gallery.waitForFinished(90000)) << "the gallery did not exit";

    const QString errors = QString::fromUtf8(gallery.readAllStandardError());
    EXPECT_EQ(gallery.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(gallery.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("No plug-in registered"))) << errors.toStdString();
    // A missing or unreadable file gives a null image, so the null check comes before the size is
    // compared.
    const QImage image(picture);
    ASSERT_FALSE(image.isNull()) << "no picture at " << picture.toStdString();
    EXPECT_EQ(image.size(), GetParam().size);
}

// The first run passes no size, so 1280 by 900 pins the gallery's default, while the second asks
// for 800x600 and expects just that. The names become part of the test names, so they must be
// unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Runs, GalleryStart,
    ::testing::Values(GalleryRun{"LightEnglish", {}, QSize(1280, 900)},
                      GalleryRun{"DarkArabicWithTheMenuOpen",
                                 {QStringLiteral("--theme"), QStringLiteral("dark"), QStringLiteral("--lang"),
                                  QStringLiteral("ar"), QStringLiteral("--open"), QStringLiteral("menu"),
                                  QStringLiteral("--size"), QStringLiteral("800x600")},
                                 QSize(800, 600)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
