/*
 * Checks that string and boolean preferences written to a file can be read back by another store
 * object, and that stores on different files stay apart. Each test that writes uses temporary
 * folders, so no real settings are touched.
 */
#include "platform/preferences/preference_store.h"

#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using oravel::PreferenceStore;

namespace {

TEST(PreferenceStore, DefaultFileLivesInTheTestsOwnFolder)
{
    EXPECT_TRUE(PreferenceStore::defaultFilePath().startsWith(oravel::testing::configDir()));
}

TEST(PreferenceStore, ReadsWritesRemovesAndClears)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        // The inner scope destroys this store before the path is opened again, so the later reads
        // cannot be answered from this object's own memory.
        PreferenceStore store(path);
        EXPECT_FALSE(store.getString(QStringLiteral("themeMode")).has_value());
        store.setString(QStringLiteral("themeMode"), QStringLiteral("dark"));
        store.setString(QStringLiteral("draftBodyOfReply_abc"), QStringLiteral("é 中文 \"quoted\"\nline"));
        store.setBool(QStringLiteral("contributorAgreement"), true);
        // Removing a key that was never set must leave the other entries intact, which the reads
        // below confirm.
        store.remove(QStringLiteral("missing"));
    }
    PreferenceStore reopened(path);  // what was written survives the process
    EXPECT_EQ(reopened.getString(QStringLiteral("themeMode")), QStringLiteral("dark"));
    EXPECT_EQ(reopened.getString(QStringLiteral("draftBodyOfReply_abc")), QStringLiteral("é 中文 \"quoted\"\nline"));
    EXPECT_EQ(reopened.getBool(QStringLiteral("contributorAgreement")), true);
    // The stored text "dark" is not a boolean, so the answer is no value rather than false.
    EXPECT_FALSE(reopened.getBool(QStringLiteral("themeMode")).has_value());

    reopened.remove(QStringLiteral("themeMode"));
    EXPECT_FALSE(reopened.contains(QStringLiteral("themeMode")));
    reopened.clear();
    EXPECT_TRUE(reopened.keys().isEmpty());
    // A new store on the same path must see the cleared state while the one that cleared it is
    // still alive.
    EXPECT_TRUE(PreferenceStore(path).keys().isEmpty());
}

TEST(PreferenceStore, SeparateFilesNeverShareState)
{
    QTemporaryDir a, b;
    // Both files have the same name, so only their folders tell them apart.
    PreferenceStore first(a.filePath(QStringLiteral("p.ini")));
    PreferenceStore second(b.filePath(QStringLiteral("p.ini")));
    first.setString(QStringLiteral("profile"), QStringLiteral("x"));
    EXPECT_FALSE(second.contains(QStringLiteral("profile")));
}

}  // namespace
