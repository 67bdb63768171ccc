/*
 * Checks the reader for .env text, first as a plain parse from string to map, then through the
 * shared instance that loads files. The parse table fixes the rules for quotes, comments, line
 * ends and repeated names. The file tests follow the state of the instance: reading before a load
 * throws, a missing file counts as loaded, and a file with nothing in it does not.
 */
#include "platform/config/dot_env.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using oravel::DotEnv;

namespace {

struct ParseCase {
    // Becomes the suffix of the test name, so it has to be unique in the table and made of letters
    // and digits.
    const char* name;
    const char* text;
    QHash<QString, QString> expected;
};

class DotEnvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DotEnvParse, ReadsNameValueLines)
{
    EXPECT_EQ(DotEnv::parse(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Quotes decide what a # means: A=value # note gives "value", while a quoted text keeps its #. A
// quote without a partner stays in the value.
INSTANTIATE_TEST_SUITE_P(Cases, DotEnvParse, ::testing::Values(
    ParseCase{"plain", "OPENAI_API_KEY=sk-123", {{"OPENAI_API_KEY", "sk-123"}}},
    ParseCase{"spacesAroundEquals", "  A = b c  ", {{"A", "b c"}}},
    ParseCase{"valueKeepsEquals", "URL=https://x?a=b", {{"URL", "https://x?a=b"}}},
    ParseCase{"commentsAndBlanks", "# a comment\n\nA=1\n   # indented\nB=2\n", {{"A", "1"}, {"B", "2"}}},
    ParseCase{"doubleQuoted", "A=\"quoted # not a comment\"", {{"A", "quoted # not a comment"}}},
    ParseCase{"singleQuoted", "A='x y'", {{"A", "x y"}}},
    ParseCase{"unbalancedQuoteKept", "A=\"x", {{"A", "\"x"}}},
    ParseCase{"trailingComment", "A=value # note", {{"A", "value"}}},
    ParseCase{"exportPrefix", "export A=1", {{"A", "1"}}},
    ParseCase{"windowsLineEnds", "A=1\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
    ParseCase{"emptyValue", "A=", {{"A", ""}}},
    ParseCase{"lastOneWins", "A=1\nA=2", {{"A", "2"}}},
    ParseCase{"linesWithoutNameSkipped", "just text\n=value\n1A=x\nB=ok", {{"B", "ok"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DotEnv, ReportsSkippedLineNumbersNotContents)
{
    QList<int> skipped;
    DotEnv::parse(QStringLiteral("A=1\nsecret-without-equals\nB=2\n=x"), &skipped);
    // Line numbers count from 1, and valid lines count too, so the bad second and fourth lines
    // give 2 and 4.
    EXPECT_EQ(skipped, (QList<int>{2, 4}));
}

class DotEnvFile : public ::testing::Test {
protected:
    // The instance is shared by the whole process, so it is reset on both sides of a test to keep
    // values from leaking into the next.
    void SetUp() override { DotEnv::instance().reset(); }
    void TearDown() override { DotEnv::instance().reset(); }

    QString write(const QByteArray& contents)
    {
        const QString path = dir.filePath(QStringLiteral(".env"));
        QFile file(path);
        // ASSERT_TRUE cannot be used here, since it returns without a value and this function has
        // to return the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // The file closes as it goes out of scope, which flushes the contents before the caller
        // passes the path to load.
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(DotEnvFile, ReadingBeforeLoadIsAnError)
{
    EXPECT_THROW(DotEnv::instance().value(QStringLiteral("OPENAI_API_KEY")), DotEnv::NotInitialized);
}

TEST_F(DotEnvFile, MissingFileLeavesTheMapEmpty)
{
    DotEnv::instance().load(dir.filePath(QStringLiteral("absent.env")));
    EXPECT_TRUE(DotEnv::instance().isInitialized());
    EXPECT_FALSE(DotEnv::instance().contains(QStringLiteral("OPENAI_API_KEY")));
}

TEST_F(DotEnvFile, LoadReplacesEarlierValues)
{
    DotEnv::instance().load(write("OPENAI_API_KEY=first\nOTHER=1"));
    DotEnv::instance().load(write("OPENAI_API_KEY=second"));
    EXPECT_EQ(DotEnv::instance().value(QStringLiteral("OPENAI_API_KEY")), QStringLiteral("second"));
    EXPECT_FALSE(DotEnv::instance().contains(QStringLiteral("OTHER")));
}

TEST_F(DotEnvFile, ExistingEmptyFileFailsAndStaysUninitialised)
{
    // Spaces and blank lines alone count as empty.
    EXPECT_THROW(DotEnv::instance().load(write("  \n\n")), DotEnv::EmptyFile);
    EXPECT_FALSE(DotEnv::instance().isInitialized());
}

}  // namespace
