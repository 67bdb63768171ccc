/*
 * Checks how a translation is picked from a stored set of thirteen languages and how that set is
 * read and written as a map. Most tests build a Translated with fromJson and ask getTranslation
 * for one language code, expecting either the stored text or a fixed sentence. The codec test goes
 * the other way, through toJson, and checks key order and a full round trip. The list of codes and
 * the filled record built from it are shared by several tests.
 */
#include "content/models/translated.h"
#include "record_values.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

// The order counts: the codec test compares this list with the written keys one by one. It must
// also stay above everyField, whose initializer reads it through everyLanguage().
const QStringList codes{"ar", "de", "en", "es", "fr", "ha", "hi", "ja", "nl", "pt", "ru", "sw", "zh"};

// Every field filled with "<code> text".
Translated everyLanguage()
{
    core::ValueMap stored;
    for (const QString& code : codes)
        stored.insert(code, text(code + " text"));
    return Translated::fromJson(stored);
}

// One row of the table below; name becomes the last part of the test's name, so it must be unique
// and hold no spaces.
struct TranslationCase {
    const char* name;
    core::ValueMap stored;
    QString code;
    QString expected;
};

class GetTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(GetTranslationTest, PicksFieldOrFixedSentence)
{
    EXPECT_EQ(getTranslation(Translated::fromJson(GetParam().stored), GetParam().code), GetParam().expected);
}

const core::ValueMap onlyEnglish{{"en", text("Lights over the lake.")}};
// Taken from toJson() rather than typed by hand, so the cases start from exactly the fields the
// codec writes.
const core::ValueMap everyField = everyLanguage().toJson().toValueMap();

// Region codes are matched singly, not by prefix: pt-BR reads pt and es-419 reads es, but pt-PT
// gets the English sentence. A known code with no usable text gets the sentence in its own
// language, even when English text is stored: the integer 7 under ja yields the Japanese sentence,
// not "x". Empty text counts as present and comes back empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetTranslationTest,
    ::testing::Values(
        TranslationCase{"GermanReaderOnlyEnglishStored", onlyEnglish, "de", "Keine Übersetzung verfügbar."},
        TranslationCase{"EnglishReader", onlyEnglish, "en", "Lights over the lake."},
        TranslationCase{"BrazilianPortuguese", everyField, "pt-BR", "pt text"},
        TranslationCase{"LatinAmericanSpanish", everyField, "es-419", "es text"},
        TranslationCase{"ItalianHasNoField", everyField, "it", "No translation available."},
        TranslationCase{"CodesAreCaseSensitive", everyField, "PT", "No translation available."},
        TranslationCase{"OtherRegionsDoNotMatch", everyField, "pt-PT", "No translation available."},
        TranslationCase{"EmptyCode", everyField, "", "No translation available."},
        TranslationCase{"NumberUnderJaIsAbsent", {{"ja", integer(7)}, {"en", text("x")}}, "ja", "翻訳はありません。"},
        TranslationCase{"NullIsAbsent", {{"fr", core::Value::null()}}, "fr", "Pas de traduction disponible."},
        TranslationCase{"EmptyTextIsATranslation", {{"nl", text("")}}, "nl", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetTranslation, EachCodeSelectsItsOwnField)
{
    // Each field holds a different text, so two fields swapped in the lookup would show up here.
    const Translated all = everyLanguage();
    for (const QString& code : codes)
        EXPECT_EQ(getTranslation(all, code), code + " text");
}

TEST(GetTranslation, FixedSentencesWhenTheFieldIsMissing)
{
    // Region codes share the sentence of their base language. The default-constructed record holds
    // no text, so each lookup must end in a sentence.
    const QList<QPair<QString, QString>> sentences{
        {"ar", "لا يوجد ترجمة متوفرة."},           {"de", "Keine Übersetzung verfügbar."},
        {"en", "No translation available."},       {"es", "No hay traducción disponible."},
        {"es-419", "No hay traducción disponible."}, {"fr", "Pas de traduction disponible."},
        {"ha", "Babu fassarar samuwa"},            {"hi", "कोई अनुवाद उपलब्ध नहीं।"},
        {"ja", "翻訳はありません。"},                {"nl", "Geen vertaling beschikbaar."},
        {"pt", "Nenhuma tradução disponível."},    {"pt-BR", "Nenhuma tradução disponível."},
        {"ru", "Перевод недоступен."},             {"sw", "Hakuna tafsiri inayopatikana."},
        {"zh", "没有可用的翻译。"},
    };
    for (const auto& [code, sentence] : sentences)
        EXPECT_EQ(getTranslation(Translated{}, code), sentence) << code.toStdString();
}

TEST(GetTranslation, CurrentInterfaceLanguageIsUsedByDefault)
{
    // The facility starts in English until a language is chosen.
    EXPECT_EQ(getTranslation(Translated::fromJson(onlyEnglish)), "Lights over the lake.");
}

TEST(TranslatedCodec, WritesAllThirteenKeysInOrder)
{
    const OrderedFields json = Translated::fromJson(onlyEnglish).toJson();
    EXPECT_EQ(json.keys(), codes);
    const core::ValueMap fields = json.toValueMap();
    EXPECT_EQ(fields.value("en"), text("Lights over the lake."));
    // The key check above shows that zh is written, so a language without text is stored as null,
    // not left out.
    EXPECT_TRUE(fields.value("zh").isNull());
    EXPECT_EQ(Translated::fromJson(everyField), everyLanguage());
}

}  // namespace
}  // namespace oravel
