/*
 * Finds a hunspell dictionary for a language and answers spelling questions from it. The
 * constructor loads the first .aff and .dic pair it finds; words then go from UTF-16 into the
 * dictionary's encoding, and suggestions come back the other way. Callers of forLanguage with the
 * same code share one checker, and with it the kept answers and the state of the converters, which
 * is why the converters are reset after each use.
 */
#include "content/forms/spell_checker.h"

#include <QFileInfo>

#include <hunspell/hunspell.hxx>

#include <map>

namespace oravel {

QStringList SpellChecker::dictionaryDirs()
{
    const QString configured = qEnvironmentVariable("ORAVEL_HUNSPELL_DIR");
    QStringList dirs;
    if (!configured.isEmpty())
        dirs << configured;
    dirs << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts");
    return dirs;
}

QStringList SpellChecker::dictionaryNames(const QString& language)
{
    // Debian's packages for the app's languages (none for ja and zh).
    static const QHash<QString, QStringList> names{
        {QStringLiteral("ar"), {QStringLiteral("ar")}},
        {QStringLiteral("de"), {QStringLiteral("de_DE"), QStringLiteral("de_AT"), QStringLiteral("de_CH")}},
        {QStringLiteral("en"), {QStringLiteral("en_US"), QStringLiteral("en_GB")}},
        {QStringLiteral("es"), {QStringLiteral("es_ES"), QStringLiteral("es")}},
        {QStringLiteral("fr"), {QStringLiteral("fr_FR"), QStringLiteral("fr")}},
        {QStringLiteral("hi"), {QStringLiteral("hi_IN")}},
        {QStringLiteral("nl"), {QStringLiteral("nl_NL"), QStringLiteral("nl")}},
        {QStringLiteral("pt"), {QStringLiteral("pt_PT"), QStringLiteral("pt_BR")}},
        {QStringLiteral("pt-BR"), {QStringLiteral("pt_BR"), QStringLiteral("pt_PT")}},
        {QStringLiteral("ru"), {QStringLiteral("ru_RU")}},
        {QStringLiteral("sw"), {QStringLiteral("sw_TZ"), QStringLiteral("sw_KE"), QStringLiteral("sw")}},
    };
    if (const auto found = names.constFind(language); found != names.cend())
        return *found;
    // An unlisted regional code falls back to the part before its first hyphen: "de-CH" is looked
    // up as "de". A language without an entry, such as "ja", gives an empty list, so no dictionary
    // is loaded.
    return names.value(language.section(QLatin1Char('-'), 0, 0));
}

SpellChecker& SpellChecker::forLanguage(const QString& language)
{
    static std::map<QString, std::unique_ptr<SpellChecker>> checkers;
    // The lookup inserts an empty pointer for a new code, which the next step fills. References
    // handed out stay valid as languages are added, because the entries are not removed.
    auto& checker = checkers[language];
    if (!checker)
        checker = std::make_unique<SpellChecker>(language);
    return *checker;
}

SpellChecker::SpellChecker(const QString& language)
    : language_(language)
{
    // Folder order outranks name order: for "en", an en_GB in the first folder is taken before an
    // en_US in the second.
    for (const QString& dir : dictionaryDirs()) {
        for (const QString& name : dictionaryNames(language)) {
            const QString aff = dir + QLatin1Char('/') + name + QStringLiteral(".aff");
            const QString dic = dir + QLatin1Char('/') + name + QStringLiteral(".dic");
            if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
                continue;
            hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            const QByteArray encoding = QByteArray::fromStdString(hunspell_->get_dict_encoding());
            encoder_ = QStringEncoder(encoding.constData());
            decoder_ = QStringDecoder(encoding.constData());
            // Qt may have no converter for the dictionary's encoding name. Both directions then
            // switch to UTF-8 together, so that they remain a matching pair.
            if (!encoder_.isValid() || !decoder_.isValid()) {
                encoder_ = QStringEncoder(QStringEncoder::Utf8);
                decoder_ = QStringDecoder(QStringDecoder::Utf8);
            }
            return;
        }
    }
}

// Defined here because the header only forward-declares Hunspell, and unique_ptr needs the
// complete type to delete it.
SpellChecker::~SpellChecker() = default;

bool SpellChecker::isCorrect(const QString& word)
{
    if (!hunspell_)
        return true;
    if (const auto known = known_.constFind(word); known != known_.cend())
        return *known;
    // Storing the result as a QByteArray runs the conversion, which is otherwise lazy; hasError
    // below depends on it having happened.
    const QByteArray encoded = encoder_.encode(word);
    // A word the dictionary's encoding cannot hold is no word of it.
    const bool correct = !encoder_.hasError() && hunspell_->spell(encoded.toStdString());
    // Clears the error state, so that one word that cannot be encoded does not make the next one
    // fail.
    encoder_.resetState();
    known_.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word, int limit)
{
    QStringList result;
    if (!hunspell_)
        return result;
    const QByteArray encoded = encoder_.encode(word);
    encoder_.resetState();
    // Hunspell builds its whole list first; the limit only cuts what is returned.
    for (const std::string& suggestion : hunspell_->suggest(encoded.toStdString())) {
        result << decoder_.decode(QByteArray::fromStdString(suggestion));
        decoder_.resetState();
        if (result.size() >= limit)
            break;
    }
    return result;
}

}  // namespace oravel
