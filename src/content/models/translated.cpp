/*
 * Reads, writes and looks up translations by walking one table that pairs each language code with
 * a member of Translated. The conversions and lookups share that table, so a language needs both a
 * member and a row: without the row it is neither read, written nor found. The overloads without a
 * code ask Localization for the current language and pass it on.
 */
#include "content/models/translated.h"

#include "content/models/field_reader.h"
#include "platform/l10n/localization.h"

#include <array>

namespace oravel {
namespace {

struct Language {
    const char16_t* code;
    const char16_t* otherCode;  // a regional code that selects the same field, or nullptr
    // A pointer to member, so one loop can read or set the right field of whichever Translated it
    // is given.
    std::optional<QString> Translated::*field;
    const char16_t* unavailable;  // fixed sentence, not a localized text
};

// In the order the codes are compared and the fields are written.
const std::array<Language, 13>& languages()
{
    // The size must equal the number of rows: too few would leave entries with a null code, which
    // the loops then use.
    static const std::array<Language, 13> table{{
        {u"ar", nullptr, &Translated::ar, u"لا يوجد ترجمة متوفرة."},
        {u"de", nullptr, &Translated::de, u"Keine Übersetzung verfügbar."},
        {u"en", nullptr, &Translated::en, u"No translation available."},
        {u"es", u"es-419", &Translated::es, u"No hay traducción disponible."},
        {u"fr", nullptr, &Translated::fr, u"Pas de traduction disponible."},
        {u"ha", nullptr, &Translated::ha, u"Babu fassarar samuwa"},
        {u"hi", nullptr, &Translated::hi, u"कोई अनुवाद उपलब्ध नहीं।"},
        {u"ja", nullptr, &Translated::ja, u"翻訳はありません。"},
        {u"nl", nullptr, &Translated::nl, u"Geen vertaling beschikbaar."},
        {u"pt", u"pt-BR", &Translated::pt, u"Nenhuma tradução disponível."},
        {u"ru", nullptr, &Translated::ru, u"Перевод недоступен."},
        {u"sw", nullptr, &Translated::sw, u"Hakuna tafsiri inayopatikana."},
        {u"zh", nullptr, &Translated::zh, u"没有可用的翻译。"},
    }};
    return table;
}

bool matches(const Language& language, const QString& code)
{
    // Only a listed regional code matches: "pt-BR" finds pt, while "pt-PT" finds no row.
    return code == QStringView(language.code) || (language.otherCode && code == QStringView(language.otherCode));
}

}  // namespace

Translated Translated::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    Translated translated;
    for (const Language& language : languages())
        translated.*language.field = in.optionalText(QString::fromUtf16(language.code));
    return translated;
}

OrderedFields Translated::toJson() const
{
    OrderedFields fields;
    for (const Language& language : languages())
        fields.add(QString::fromUtf16(language.code), this->*language.field);
    return fields;
}

QString getTranslation(const Translated& translated, const QString& languageCode)
{
    for (const Language& language : languages()) {
        // A stored empty text counts as a translation and is returned as it is; the fixed sentence
        // replaces only an absent one.
        if (matches(language, languageCode))
            return (translated.*language.field).value_or(QString::fromUtf16(language.unavailable));
    }
    return QStringLiteral("No translation available.");
}

QString getTranslation(const Translated& translated)
{
    return getTranslation(translated, Localization::instance().canonicalCurrentLanguage());
}

bool hasTranslation(const Translated& translated, const QString& languageCode)
{
    for (const Language& language : languages()) {
        if (matches(language, languageCode))
            return (translated.*language.field).has_value();
    }
    // An unknown code gives false here, though getTranslation still returns a sentence for it.
    return false;
}

bool hasTranslation(const Translated& translated)
{
    return hasTranslation(translated, Localization::instance().canonicalCurrentLanguage());
}

}  // namespace oravel
