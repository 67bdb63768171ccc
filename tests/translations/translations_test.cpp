// Checks the real translation files: every language has a file, reads as
// nested texts, has exactly the English keys and every key the code uses, and
// holds valid ICU messages with the plural categories its language needs.

#include "code_keys.h"
#include "message_checks.h"
#include "same_as_english.h"
#include "translation_catalog.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace oravel::translations {
namespace {

QString languageFile(const QString& language)
{
    // ORAVEL_SOURCE_DIR must be a string literal, since it is joined with the path at compile
    // time.
    return QStringLiteral(ORAVEL_SOURCE_DIR "/assets/translations/%1.json").arg(language);
}

const Catalog& englishCatalog()
{
    // Read once, on first use, and shared by the tests that compare against English.
    static const Catalog english = loadCatalog(QStringLiteral("en"), languageFile(QStringLiteral("en")));
    return english;
}

const std::vector<CodeKey>& codeKeys()
{
    // The source folders are searched once per run; the test for each language then reuses the
    // result.
    static const std::vector<CodeKey> keys = keysInCode(QStringLiteral(ORAVEL_SOURCE_DIR),
        {QStringLiteral("src"), QStringLiteral("platform"), QStringLiteral("runner")});
    return keys;
}

// While the translators are at work, a missing file fails only the test made
// for that; the other checks look at the files that exist.
TEST(TranslationFiles, AllTwelveLanguageFilesExist)
{
    QStringList missing;
    for (const QString& language : interfaceLanguages())
        if (!QFileInfo::exists(languageFile(language)))
            missing << language;
    EXPECT_TRUE(missing.isEmpty()) << "no translation file yet for: " << missing.join(QStringLiteral(", ")).toStdString()
                                   << " (expected at assets/translations/<code>.json)";
}

TEST(TranslationFiles, AllowlistIsWellFormed)
{
    const SameAsEnglishAllowlist allowlist = loadAllowlist(QStringLiteral(ORAVEL_ALLOWLIST), englishCatalog());
    EXPECT_TRUE(allowlist.problems.empty()) << describe(allowlist.problems).toStdString();
}

// Loads one language's file before each test made with it. A missing translation skips the test
// and a missing English file fails it. Either way the test body does not run, so the bodies can
// rely on catalog_ having been loaded.
class LanguageFile : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        language_ = QString::fromStdString(GetParam());
        const bool exists = QFileInfo::exists(languageFile(language_));
        // Has to come before the skip, which would otherwise hide a missing English file.
        ASSERT_TRUE(exists || language_ != QStringLiteral("en")) << "the English file is the reference and must exist";
        if (!exists)
            GTEST_SKIP() << language_.toStdString() << ".json is not written yet";
        catalog_ = loadCatalog(language_, languageFile(language_));
    }

    bool isEnglish() const { return language_ == QStringLiteral("en"); }

    QString language_;
    Catalog catalog_;
};

void expectNoProblems(const std::vector<Problem>& problems)
{
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):\n" << describe(problems).toStdString();
}

TEST_P(LanguageFile, ReadsAsNestedTexts)
{
    expectNoProblems(catalog_.problems);
    // An empty object "{}" reads without problems, so the lack of texts needs its own check.
    EXPECT_FALSE(catalog_.texts.empty());
}

TEST_P(LanguageFile, HasEveryKeyTheCodeUses)
{
    // English is not skipped here: the keys come from the code, so its catalog can lack some as
    // well.
    expectNoProblems(missingCodeKeys(codeKeys(), catalog_));
}

TEST_P(LanguageFile, HasExactlyTheEnglishKeys)
{
    if (isEnglish())
        GTEST_SKIP() << "English is the reference";
    expectNoProblems(compareKeys(englishCatalog(), catalog_));
}

TEST_P(LanguageFile, MessagesParseWithEveryPluralCategory)
{
    expectNoProblems(checkMessages(catalog_));
}

TEST_P(LanguageFile, MessagesTakeTheEnglishArguments)
{
    if (isEnglish())
        GTEST_SKIP() << "English is the reference";
    expectNoProblems(compareArguments(englishCatalog(), catalog_));
}

TEST_P(LanguageFile, TextsAreTranslated)
{
    if (isEnglish())
        GTEST_SKIP() << "English is the reference";
    // Faults in the allow-list itself are not reported here, since AllowlistIsWellFormed covers
    // them once for all languages.
    const SameAsEnglishAllowlist allowlist = loadAllowlist(QStringLiteral(ORAVEL_ALLOWLIST), englishCatalog());
    expectNoProblems(untranslatedTexts(englishCatalog(), catalog_, allowlist));
}

std::vector<std::string> languageCodes()
{
    std::vector<std::string> codes;
    for (const QString& language : interfaceLanguages())
        codes.push_back(language.toStdString());
    return codes;
}

// The code becomes the end of the test name, as in Languages/LanguageFile.TextsAreTranslated/de.
// GoogleTest accepts only letters, digits and underscores there and wants each name once, so a
// code such as "pt-BR" would have to be changed first.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFile, testing::ValuesIn(languageCodes()),
    [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace oravel::translations
