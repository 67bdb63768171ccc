// Feeds the checks deliberately broken fixtures (never the real files), so
// that each check is shown to fail when it should and to pass good texts.

#include "code_keys.h"
#include "message_checks.h"
#include "same_as_english.h"
#include "translation_catalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace oravel::translations {
namespace {

// Comparisons on std::string make a failed expectation print readable text.
std::string text(const QString& value)
{
    return value.toStdString();
}

// All findings of the parse and plural checks for one message.
QString findings(const QString& language, const QString& message)
{
    QStringList all;
    if (const auto problem = messageProblem(language, message))
        all << *problem;
    // This also runs after a parse problem, but adds nothing when the pattern cannot be parsed,
    // because pluralProblems then returns an empty list.
    all << pluralProblems(language, message);
    return all.join(u'\n');
}

// One row of the table below. The language is read as Latin-1, the message and the expected text
// as UTF-8, so rows can hold Cyrillic or Japanese.
struct MessageCase {
    const char* language;
    const char* message;
    const char* expected;  // part of the finding; empty when the message is fine
};

class MessageFixture : public testing::TestWithParam<MessageCase> {};

// A non-empty expectation only has to occur somewhere in the joined findings, so a further finding
// does not fail the row. An empty one needs its own branch, because contains() is true for an
// empty string and would let a faulty message pass.
TEST_P(MessageFixture, FindsExactlyTheExpectedProblem)
{
    const MessageCase& c = GetParam();
    const QString found = findings(QString::fromLatin1(c.language), QString::fromUtf8(c.message));
    if (QByteArray(c.expected).isEmpty())
        EXPECT_TRUE(found.isEmpty()) << "unexpected: " << text(found);
    else
        EXPECT_TRUE(found.contains(QString::fromUtf8(c.expected))) << "expected \"" << c.expected
                                                                   << "\", found: \"" << text(found) << "\"";
}

// Expected category lists are in alphabetical order, since they are joined from a sorted set:
// Russian needs few, many, one and other, so a message with one and other lacks "few, many". The
// select row shows that a plural nested in another argument is checked too, and the selectordinal
// row that ordinals have their own categories, four in English. Among the good rows, =0 is an
// explicit value and not a category, and an apostrophe that does not stand before a brace is plain
// text.
INSTANTIATE_TEST_SUITE_P(Messages, MessageFixture, testing::Values(
    // Broken syntax.
    MessageCase{"en", "{0, plural, one {view} other {views}", "does not parse"},
    MessageCase{"de", "Hallo {0", "does not parse"},
    MessageCase{"en", "{0, plural, one {# post}}", "does not parse"},
    MessageCase{"en", "Hello {name}", "named argument"},
    // Plural categories by language (ICU 72 rules).
    MessageCase{"ru", "{0, plural, one {# пост} other {# постов}}", "lacks the categories few, many that ru needs"},
    MessageCase{"ar", "{0, plural, one {a} two {b} few {c} many {d} other {e}}", "lacks the categories zero"},
    MessageCase{"fr", "{0, plural, one {# vue} other {# vues}}", "lacks the categories many that fr needs"},
    MessageCase{"en", "{0, plural, one {a} few {b} other {c}}", "has the categories few that en never uses"},
    MessageCase{"ru", "{1, select, a {{0, plural, one {x} other {y}}} other {z}}", "lacks the categories few, many"},
    MessageCase{"en", "{0, selectordinal, one {#st} other {#th}}", "lacks the categories few, two"},
    // Good messages.
    MessageCase{"en", "Don't worry, it's {0}.", ""},
    MessageCase{"en", "{0, plural, one {# item} other {# items}} ({0})", ""},
    MessageCase{"en", "{0, plural, =0 {none} one {# post} other {# posts}}", ""},
    MessageCase{"ja", "{0, plural, other {#件}}", ""},
    MessageCase{"fr", "{0, plural, one {# vue} many {# vues} other {# vues}}", ""},
    MessageCase{"ru", "{0, plural, one {# пост} few {# поста} many {# постов} other {# поста}}", ""},
    MessageCase{"ar", "{0, plural, zero {a} one {b} two {c} few {d} many {e} other {f}}", ""}));

// In ICU syntax an apostrophe directly before a brace starts quoted text, so in "l'{0}" the
// placeholder becomes literal and the French message has no arguments left. The apostrophe in
// "d'ajouter" quotes nothing. The second key covers the opposite case, an argument that English
// does not have.
TEST(ArgumentCheck, CatchesAnArgumentSwallowedByAnApostrophe)
{
    const Catalog english = catalogFromJson(QStringLiteral("en"),
        R"({"content": {"couldNotAdd": "Could not add the {0}."}, "plain": "Hello"})");
    const Catalog french = catalogFromJson(QStringLiteral("fr"),
        R"({"content": {"couldNotAdd": "Impossible d'ajouter l'{0}."}, "plain": "Bonjour {0}"})");
    const std::vector<Problem> problems = compareArguments(english, french);
    ASSERT_EQ(problems.size(), 2u) << text(describe(problems));
    EXPECT_EQ(text(problems[0].toString()), "[fr] content.couldNotAdd: uses the arguments {} where English uses {0}");
    EXPECT_EQ(text(problems[1].key), "plain");
}

// A "#" inside a plural counts as an argument of its own, which is how the comparison sees whether
// the number is shown. The German texts swap the two cases: "views" gains a "#" and "posts" loses
// it, while argument 0 is present throughout, so comparing argument numbers alone would find
// nothing.
TEST(ArgumentCheck, CatchesACountShownTwiceOrNotAtAll)
{
    // The view label follows a separately shown number; the post count shows its own.
    const Catalog english = catalogFromJson(QStringLiteral("en"),
        R"({"views": "{0, plural, one {view} other {views}}", "posts": "{0, plural, one {# post} other {# posts}}"})");
    const Catalog german = catalogFromJson(QStringLiteral("de"),
        R"({"views": "{0, plural, one {# Aufruf} other {# Aufrufe}}", "posts": "{0, plural, one {Beitrag} other {Beiträge}}"})");
    EXPECT_EQ(text(describe(compareArguments(english, german))),
        "[de] posts: uses the arguments {0} where English uses {#, 0}\n"
        "[de] views: uses the arguments {#, 0} where English uses {0}");
}

// A "_" member gives its text to the key of the object around it, so "responses" can be a text and
// also the parent of "responses.response". Punctuation such as "?" stays part of the key. The
// expected keys are in sorted order, not in the order of the JSON.
TEST(CatalogReading, FlattensNestingAndTheSelfMember)
{
    const Catalog catalog = catalogFromJson(QStringLiteral("en"),
        R"({"responses": {"_": "{0, plural, one {response} other {responses}}", "response": "Response"},
            "posts": {"reportPost?": "Report this post?", "hints": {"whatHappened?": "What happened?"}}})");
    EXPECT_TRUE(catalog.problems.empty()) << text(describe(catalog.problems));
    std::vector<QString> keys;
    for (const auto& entry : catalog.texts)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("posts.hints.whatHappened?"), QStringLiteral("posts.reportPost?"),
                        QStringLiteral("responses"), QStringLiteral("responses.response")}));
}

TEST(CatalogReading, ReportsWhatCannotBeATextWithItsKey)
{
    // Four ways to be rejected: a number, a text of blanks only, an array, and a "_" at the top
    // level, where no surrounding object could lend it a key. None of them may end up in the
    // texts.
    const Catalog broken = catalogFromJson(QStringLiteral("de"), R"({"a": {"b": 3, "c": "  ", "d": ["x"]}, "_": "top"})");
    EXPECT_EQ(text(describe(broken.problems)),
        "[de] _: \"_\" is only allowed inside an object\n[de] a.b: is not a text\n[de] a.c: is empty\n[de] a.d: is not a text");
    EXPECT_TRUE(broken.texts.empty());

    // The trailing comma makes the whole document invalid, so there is one problem, filed under
    // "(file)" because no key can be named. Only its beginning is compared, which keeps the
    // parser's own wording out of the test.
    const Catalog notJson = catalogFromJson(QStringLiteral("es"), "{\"a\": \"b\",}");
    ASSERT_EQ(notJson.problems.size(), 1u);
    EXPECT_TRUE(notJson.problems[0].toString().startsWith(QStringLiteral("[es] (file): is not valid JSON")));
}

// Missing keys come before unknown ones, because the comparison first walks the English catalog
// and then the translation. Here b.d exists only in English and b.e only in German; a and b.c are
// in both and are not reported, whatever their texts.
TEST(KeyComparison, NamesMissingAndUnknownKeysPerLanguage)
{
    const Catalog english = catalogFromJson(QStringLiteral("en"), R"({"a": "A", "b": {"c": "C", "d": "D"}})");
    const Catalog german = catalogFromJson(QStringLiteral("de"), R"({"a": "Ä", "b": {"c": "Ce", "e": "E"}})");
    EXPECT_EQ(text(describe(compareKeys(english, german))),
        "[de] b.d: is missing (English has it)\n[de] b.e: is not an English key");
}

TEST(CodeKeys, FindsTheTwoCallFormsWithTheirLines)
{
    const QString source = QStringLiteral(
        "label->setText(i18n(\"buttons.submit\"));\n"
        "const char* reasons[] = {i18nKey(\"reportReasons.spamming\"), i18nKey( \"general.collapseDueTo:\")};\n"
        "title = i18n(\"posts.reportPost?\", 3); other = myi18n(\"not.a.key\"); byName = i18n(key);\n");
    const std::vector<CodeKey> keys = keysInSource(source, QStringLiteral("src/x.cpp"));
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(text(keys[0].key), "buttons.submit");
    EXPECT_EQ(text(keys[0].location), "src/x.cpp:1");
    EXPECT_EQ(text(keys[1].key), "reportReasons.spamming");
    EXPECT_EQ(text(keys[2].key), "general.collapseDueTo:");
    EXPECT_EQ(text(keys[3].key), "posts.reportPost?");
    EXPECT_EQ(text(keys[3].location), "src/x.cpp:3");
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    // QFile does not create folders, so the parents are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << text(path);
    file.write(content);
}

TEST(CodeKeys, ReportsAStoredKeyNotWrittenAsALiteral)
{
    const QString source = QStringLiteral(
        "consteval TextKey i18nKey(const char* key)\n"
        "constexpr const char* name = \"pages.faq\";\n"
        "addEntry(icon, i18nKey(name));\n");
    const std::vector<CodeKey> keys = keysInSource(source, QStringLiteral("src/x.cpp"));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0].key.isEmpty());
    EXPECT_EQ(text(keys[0].location), "src/x.cpp:3 (i18nKey(name) is not a literal)");
    const Catalog english = catalogFromJson(QStringLiteral("en"), R"({"pages": {"faq": "FAQ"}})");
    // The empty key is in no catalog, so the hidden key surfaces as a missing one although English
    // does have pages.faq.
    EXPECT_EQ(missingCodeKeys(keys, english).size(), 1u);
}

TEST(CodeKeys, ScansOnlyTheGivenFoldersAndReportsMissingKeys)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.filePath(QStringLiteral("src/views/top_bar.cpp")), "i18n(\"auth.signout\"); i18n(\"auth.signin\");\n");
    // The scan works on raw text, so a key inside a comment counts as used.
    writeFile(root.filePath(QStringLiteral("platform/l10n/notes.h")), "// i18nKey(\"themes.darkTheme\")\n");
    writeFile(root.filePath(QStringLiteral("src/views/readme.txt")), "i18n(\"not.scanned\")\n");
    writeFile(root.filePath(QStringLiteral("tests/elsewhere.cpp")), "i18n(\"not.scanned.either\")\n");

    // The runner folder does not exist here and simply adds no keys. The text file is left out by
    // its ending, and the tests folder because it is not in the list.
    const auto keys = keysInCode(root.path(), {QStringLiteral("src"), QStringLiteral("platform"), QStringLiteral("runner")});
    const Catalog german = catalogFromJson(QStringLiteral("de"), R"({"auth": {"signin": "Anmelden"}})");
    EXPECT_EQ(text(describe(missingCodeKeys(keys, german))),
        "[de] auth.signout: is used at src/views/top_bar.cpp:1 but missing\n"
        "[de] themes.darkTheme: is used at platform/l10n/notes.h:1 but missing");
}

// The texts "…" and "{0}" are the same in all three catalogs and not on the allow-list, yet they
// are not expected as findings, as they hold nothing to translate. The title is allowed everywhere
// by "*", but "OK" only in German. So German is left with "Cancel", and Spanish, which translates
// that, with "OK".
TEST(SameAsEnglish, CatchesUntranslatedTextsUnlessAllowed)
{
    const Catalog english = catalogFromJson(QStringLiteral("en"),
        R"({"appTitle": "ORAVEL", "buttons": {"ok": "OK", "cancel": "Cancel"}, "dots": "…", "arg": "{0}"})");
    const Catalog german = catalogFromJson(QStringLiteral("de"),
        R"({"appTitle": "ORAVEL", "buttons": {"ok": "OK", "cancel": "Cancel"}, "dots": "…", "arg": "{0}"})");
    const Catalog spanish = catalogFromJson(QStringLiteral("es"),
        R"({"appTitle": "ORAVEL", "buttons": {"ok": "OK", "cancel": "Cancelar"}, "dots": "…", "arg": "{0}"})");
    const SameAsEnglishAllowlist allowlist = allowlistFromJson(
        R"({"appTitle": {"languages": "*", "reason": "product name"},
            "buttons.ok": {"languages": ["de"], "reason": "German uses OK"}})", english);
    ASSERT_TRUE(allowlist.problems.empty()) << text(describe(allowlist.problems));

    const auto german_ = untranslatedTexts(english, german, allowlist);
    ASSERT_EQ(german_.size(), 1u) << text(describe(german_));
    EXPECT_EQ(text(german_[0].key), "buttons.cancel");
    EXPECT_TRUE(german_[0].what.contains(QStringLiteral("is the English text \"Cancel\"")));

    const auto spanish_ = untranslatedTexts(english, spanish, allowlist);
    ASSERT_EQ(spanish_.size(), 1u) << text(describe(spanish_));
    // Keeps what stands before the first colon, that is the language and the key.
    EXPECT_EQ(text(spanish_[0].toString().section(u':', 0, 0)), "[es] buttons.ok");
}

// A reason of blanks counts as none. In the list for pages.faq only "de" is accepted: English is
// the source, and "it" is not among the interface languages. The name "pages" is an object and not
// a text, so it is no key, and its empty language list adds a second problem to the same entry.
TEST(SameAsEnglish, RejectsEntriesWithoutReasonOrWithUnknownNames)
{
    const Catalog english = catalogFromJson(QStringLiteral("en"), R"({"appTitle": "ORAVEL", "pages": {"faq": "FAQ"}})");
    const SameAsEnglishAllowlist allowlist = allowlistFromJson(
        R"({"appTitle": {"languages": "*", "reason": " "},
            "pages.faq": {"languages": ["de", "en", "it"], "reason": "borrowed"},
            "pages.help": {"languages": "*", "reason": "no such key"},
            "pages": {"languages": [], "reason": "empty list"}})", english);
    EXPECT_EQ(text(describe(allowlist.problems)),
        "[allow-list] appTitle: gives no reason\n"
        "[allow-list] pages: is not an English key\n"
        "[allow-list] pages: \"languages\" must be \"*\" or a non-empty list of codes\n"
        "[allow-list] pages.faq: names \"en\", not a translated interface language\n"
        "[allow-list] pages.faq: names \"it\", not a translated interface language\n"
        "[allow-list] pages.help: is not an English key");
}

}  // namespace
}  // namespace oravel::translations
