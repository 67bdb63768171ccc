/*
 * Checks which log records reach the installed printer and how a record is turned into a line of
 * text. The fixture replaces the shared printer with one that collects records in a vector, so a
 * test logs something and then inspects what arrived. Printer and build mode are static state that
 * outlives a test, hence the clean-up after each one. The formatter tests call LogPrinter directly
 * and need no fixture.
 */
#include "platform/log/named_logger.h"

#include <gtest/gtest.h>

using namespace oravel;

namespace {

class NamedLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures the fixture, so this printer must be gone before the fixture is
        // destroyed; TearDown sees to that.
        NamedLogger::setPrinter([this](const LogRecord& record) { records.push_back(record); });
    }
    void TearDown() override
    {
        NamedLogger::resetPrinter();
        NamedLogger::setBuildMode(BuildMode::Debug);
    }

    std::vector<LogRecord> records;
};

TEST_F(NamedLoggerTest, DefaultLevelIsDebugForMainAndAppOnly)
{
    NamedLogger::setBuildMode(BuildMode::Debug);
    // No level is passed to log(), so each record carries the default that its logger's name gives
    // it.
    for (const char* name : {"Main", "App", "Post", "Top Bar"})
        NamedLogger::get(QString::fromLatin1(name)).log(QStringLiteral("hello"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].level, LogLevel::Debug);
    EXPECT_EQ(records[1].level, LogLevel::Debug);
    EXPECT_EQ(records[2].level, LogLevel::Info);
    EXPECT_EQ(records[3].level, LogLevel::Info);
}

TEST_F(NamedLoggerTest, SameNameGivesTheSameLogger)
{
    EXPECT_EQ(&NamedLogger::get(QStringLiteral("Reply")), &NamedLogger::get(QStringLiteral("Reply")));
}

TEST_F(NamedLoggerTest, BuildModeGatesEveryLevel)
{
    auto& logger = NamedLogger::get(QStringLiteral("PostCard"));
    const LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    for (BuildMode mode : {BuildMode::Debug, BuildMode::Profile, BuildMode::Release}) {
        // Without this the counts would add up across modes, and Profile would see 8 records
        // instead of 4.
        records.clear();
        NamedLogger::setBuildMode(mode);
        for (LogLevel level : levels)
            logger.log(level, QStringLiteral("m"));
        EXPECT_EQ(records.size(), mode == BuildMode::Release ? 0u : 4u) << int(mode);
    }
}

TEST_F(NamedLoggerTest, AThrowingPrinterNeverReachesTheCaller)
{
    // In Release the printer would not be called at all, and the test would pass without anything
    // being thrown.
    NamedLogger::setBuildMode(BuildMode::Debug);
    NamedLogger::setPrinter([](const LogRecord&) { throw std::runtime_error("broken console"); });
    EXPECT_NO_THROW(NamedLogger::get(QStringLiteral("Main")).error(QStringLiteral("x")));
}

TEST(LogPrinter, FormatsNameLevelAndMessageInTheLevelsColour)
{
    // The last field, the stack trace, is empty here, so the colour reset follows the message
    // directly.
    const QString line = LogPrinter::format({QStringLiteral("Top Bar"), LogLevel::Warning, QStringLiteral("careful"), {}});
    EXPECT_EQ(line, LogPrinter::colourFor(LogLevel::Warning) + QStringLiteral("[Top Bar] [WARNING] careful")
                        + LogPrinter::resetColour);
}

TEST(LogPrinter, EveryLevelHasItsOwnColourAndName)
{
    QSet<QString> colours;
    QStringList names;
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        colours.insert(LogPrinter::colourFor(level));
        names << logLevelName(level);
    }
    // The set drops duplicates, so a size of 4 means that no two levels share a colour.
    EXPECT_EQ(colours.size(), 4);
    EXPECT_EQ(names, (QStringList{"DEBUG", "INFO", "WARNING", "ERROR"}));
}

TEST(LogPrinter, StackTraceFollowsASeparatorOf34Underscores)
{
    const QString text = LogPrinter::format({QStringLiteral("Main"), LogLevel::Error, QStringLiteral("boom"),
                                             QStringLiteral("#0 frame\n#1 frame")});
    const QStringList lines = text.split(QLatin1Char('\n'));
    // One message line, one separator and two frames make 4 lines.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[Main] [ERROR] boom")));
    EXPECT_TRUE(lines[1].contains(QString(34, QLatin1Char('_'))));
    // Finding 34 underscores but not 35 fixes the exact length, while contains() still leaves room
    // for colour codes on the same line.
    EXPECT_FALSE(lines[1].contains(QString(35, QLatin1Char('_'))));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("#0 frame")));
}

}  // namespace
