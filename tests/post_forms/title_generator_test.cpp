// Title generation against a stand-in completions service on a loopback port.
#include "content/posts/models/completions_key.h"
#include "content/posts/models/title_generation_error.h"
#include "content/posts/models/title_generator.h"
#include "platform/config/dot_env.h"
#include "platform/log/named_logger.h"

#include "completions_stand_in.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::CompletionsStandIn;
using testing::await;

const QString testKey = QStringLiteral("sk-test-5d41402abc4b2a76b9719d911017c592");

class TitleGeneratorTest : public ::testing::Test {
protected:
    TitleGenerator generator(std::chrono::milliseconds timeout = TitleGenerator::defaultTimeout) const
    {
        return TitleGenerator(standIn_.host(), testKey, timeout);
    }

    // Waits for the title. A failure comes out of await() as an exception, which is what the tests
    // below catch.
    QString generate(const QString& text) { return await(generator().generate(text)); }

    CompletionsStandIn standIn_;
};

TEST_F(TitleGeneratorTest, SendsTheCompletionsRequestWithItsHeadersAndMembersInOrder)
{
    standIn_.setAnswer(CompletionsStandIn::titled(QStringLiteral("Lights over the ridge")));
    // The blanks in front and the line break at the end must be gone from the prompt, which is
    // compared in full further down.
    EXPECT_EQ(generate(QStringLiteral("  Three lights hovered over the ridge.\n")), QStringLiteral("Lights over the ridge"));

    const auto seen = standIn_.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/v1/completions");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].authorization, "Bearer " + testKey.toStdString());
    // Compared as plain text, since a parsed object would no longer tell the order of the members.
    EXPECT_EQ(seen[0].body,
              R"({"model":"gpt-3.5-turbo-instruct","prompt":"Write a title for this post: Three lights hovered over the ridge. Title:","temperature":0.5,"max_tokens":100,"top_p":0.7})");
}

TEST_F(TitleGeneratorTest, SendsOnlyTheFirst500CharactersTrimmed)
{
    standIn_.setAnswer(CompletionsStandIn::titled(QStringLiteral("A title")));
    // 3 blanks, then 497 letters, then 700 more that must not be sent.
    const QString text = QStringLiteral("   ") + QString(497, QLatin1Char('a')) + QString(700, QLatin1Char('b'));
    // The cut comes before the trimming: the first 500 characters are 3 blanks and 497 letters,
    // and 497 remain. Trimming first would let three of the b's into the prompt.
    generate(text);
    const auto seen = standIn_.seen();
    ASSERT_EQ(seen.size(), 1u);
    // Parsed here because only the prompt matters; the order of the members has its own test.
    const QString prompt = QJsonDocument::fromJson(QByteArray::fromStdString(seen[0].body))
                               .object()
                               .value(QStringLiteral("prompt"))
                               .toString();
    EXPECT_EQ(prompt, QStringLiteral("Write a title for this post: ") + QString(497, QLatin1Char('a')) + QStringLiteral(" Title:"));
}

TEST_F(TitleGeneratorTest, TurnsEachKindOfAnswerIntoATitleOrAFailure)
{
    // Longer than the 80 characters a title may have: the row that uses it expects the first 80
    // and no mark for the rest.
    const QString ninetyFive = QString(95, QLatin1Char('x'));
    // The rows cover the text itself, its encoding and the failures. A named character set is
    // followed: the single byte E9 is an é in ISO-8859-1 but would not be valid as UTF-8. Status
    // 200 is not enough for a title either, as a body without a usable first choice fails just
    // like a 401.
    const struct {
        const char* name;
        CompletionsStandIn::Answer answer;
        std::optional<QString> title;  // none: the call fails
    } cases[] = {
        {"plain", CompletionsStandIn::titled(QStringLiteral("\n\nLights over the ridge")), QStringLiteral("Lights over the ridge")},
        // Trimmed first, then the quotation marks go: blanks inside them stay.
        {"quoted", CompletionsStandIn::titled(QStringLiteral("  \" Lights \"over\" the ridge \"  ")),
         QStringLiteral(" Lights over the ridge ")},
        {"too long", CompletionsStandIn::titled(ninetyFive), QString(80, QLatin1Char('x'))},
        // JSON without a named character set is UTF-8.
        {"japanese, no charset", {200, "application/json", "{\"choices\":[{\"text\":\"\xE5\xB0\xBE\xE6\xA0\xB9\xE3\x81\xAE\xE5\x85\x89\"}]}"},
         QStringLiteral("尾根の光")},
        {"arabic, no charset", {200, "application/json", "{\"choices\":[{\"text\":\"\xD8\xA3\xD8\xB6\xD9\x88\xD8\xA7\xD8\xA1\"}]}"},
         QStringLiteral("أضواء")},
        {"russian, text/plain", {200, "text/plain", "{\"choices\":[{\"text\":\"\xD0\x9E\xD0\xB3\xD0\xBD\xD0\xB8\"}]}"},
         QStringLiteral("Огни")},
        {"latin-1 named", {200, "application/json; charset=ISO-8859-1", "{\"choices\":[{\"text\":\"Caf\xE9 lights\"}]}"},
         QStringLiteral("Café lights")},
        {"unauthorized", {401, "application/json", R"({"error":{"message":"Incorrect API key provided"}})"}, std::nullopt},
        {"server error", {500, "application/json", R"({"error":{"message":"The server had an error"}})"}, std::nullopt},
        {"not json", {200, "text/html", "<html>busy</html>"}, std::nullopt},
        {"no choices", {200, "application/json", R"({"id":"cmpl-1"})"}, std::nullopt},
        {"empty choices", {200, "application/json", R"({"choices":[]})"}, std::nullopt},
        {"choice without text", {200, "application/json", R"({"choices":[{"index":0}]})"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn_.setAnswer(c.answer);
        if (c.title) {
            EXPECT_EQ(generate(QStringLiteral("Three lights hovered over the ridge.")), *c.title);
        } else {
            EXPECT_THROW(generate(QStringLiteral("Three lights hovered over the ridge.")), TitleGenerationError);
        }
    }
}

TEST_F(TitleGeneratorTest, GivesUpOnAnAnswerThatTakesLongerThanTheLimit)
{
    auto answer = CompletionsStandIn::titled(QStringLiteral("Too late"));
    answer.slow = true;
    standIn_.setAnswer(answer);
    // The usual limit is checked on a generator that is not run, so the test doesn't have to wait
    // 30 seconds.
    EXPECT_EQ(TitleGenerator(standIn_.host(), testKey).timeout(), std::chrono::seconds(30));
    try {
        await(generator(std::chrono::milliseconds(300)).generate(QStringLiteral("Three lights over the ridge.")));
        ADD_FAILURE() << "a title came back after the time limit";
    } catch (const TitleGenerationError& error) {
        // Other failures throw the same type, so the wording is what shows that the time limit was
        // the cause.
        EXPECT_NE(QString::fromStdString(error.what()).indexOf(QStringLiteral("in time")), -1) << error.what();
    }
    standIn_.release();
}

TEST_F(TitleGeneratorTest, WithoutAKeySendsNothing)
{
    standIn_.setAnswer(CompletionsStandIn::titled(QStringLiteral("Never asked")));
    const TitleGenerator keyless(standIn_.host(), QString());
    EXPECT_FALSE(keyless.hasKey());
    // Fails with the same error type as a refused request, but before anything is sent: the text
    // of an unpublished post stays on the member's machine.
    EXPECT_THROW(await(keyless.generate(QStringLiteral("An unpublished account of the night."))), TitleGenerationError);
    EXPECT_TRUE(standIn_.seen().empty());
}

TEST_F(TitleGeneratorTest, TheKeyNeverReachesALogLine)
{
    QStringList lines;
    // The printer holds a reference to the local list, so it has to be reset before the test
    // returns.
    NamedLogger::setPrinter([&lines](const LogRecord& record) { lines.append(record.message + record.stackTrace); });
    // A refusing service that echoes what it was sent, the key included.
    standIn_.setAnswer({401, "application/json",
                        R"({"error":{"message":"Incorrect API key provided: Bearer )" + testKey.toStdString() + R"("}})"});
    EXPECT_THROW(generate(QStringLiteral("Three lights hovered over the ridge.")), TitleGenerationError);
    // A second round that succeeds, so the lines of both outcomes are searched.
    standIn_.setAnswer(CompletionsStandIn::titled(QStringLiteral("Lights")));
    generate(QStringLiteral("Three lights hovered over the ridge."));
    NamedLogger::resetPrinter();

    // An empty list would let the loop below pass without having looked at anything.
    EXPECT_FALSE(lines.isEmpty());
    // Searches for twelve characters from inside the key, after its "sk-", so a line with a
    // shortened key is caught as well as one with the whole of it.
    for (const QString& line : lines)
        EXPECT_EQ(line.indexOf(testKey.mid(3, 12)), -1) << line.toStdString();
}

// The key comes from the app's environment file, else from a ".env" in the
// member's configuration folder.
TEST(CompletionsKeyTest, ReadsTheEnvironmentFileFirstThenTheMembersFolder)
{
    QTemporaryDir assets;
    const QString userFile = CompletionsKey::userFilePath();
    // This file is overwritten and removed below. The test stops here unless it lies in the tests'
    // own configuration folder, so a member's real key is not touched.
    ASSERT_TRUE(userFile.startsWith(testing::configDir())) << userFile.toStdString();
    // Truncating replaces what an earlier call wrote, which the second write to the app's file
    // relies on.
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };

    // Starts with neither source present, in which case the key is empty and reading it is no
    // error.
    DotEnv::instance().reset();
    QFile::remove(userFile);
    EXPECT_EQ(CompletionsKey::read(), QString());

    // The comment line is skipped and the quotation marks are not part of the key.
    write(userFile, "# the member's own key\nOPENAI_API_KEY=\"sk-member\"\n");
    EXPECT_EQ(CompletionsKey::read(), QStringLiteral("sk-member"));

    // Now both files hold a key, and the app's wins.
    write(assets.filePath(QStringLiteral(".env")), "OTHER=1\nOPENAI_API_KEY=sk-app\n");
    DotEnv::instance().load(assets.filePath(QStringLiteral(".env")));
    EXPECT_EQ(CompletionsKey::read(), QStringLiteral("sk-app"));

    // Loading the file again drops the key it held before. A loaded file without a key is no
    // answer, so the member's is used again.
    write(assets.filePath(QStringLiteral(".env")), "OTHER=1\n");
    DotEnv::instance().load(assets.filePath(QStringLiteral(".env")));
    EXPECT_EQ(CompletionsKey::read(), QStringLiteral("sk-member"));

    // The instance is shared by the whole process, so values left in it would reach the tests that
    // run later.
    DotEnv::instance().reset();
    QFile::remove(userFile);
}

}  // namespace
}  // namespace oravel
