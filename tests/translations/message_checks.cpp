/*
 * Checks translated messages with ICU and compares a translation's keys and arguments with the
 * English ones. A text is parsed into a MessagePattern, a flat list of parts in which nested
 * arguments follow their parents, and most helpers walk that list by index. For a catalog,
 * checkMessages first lets messageProblem parse and format each text and looks at plural
 * categories only if that found nothing. Where a text cannot be parsed, pluralProblems and
 * argumentsOf return empty results, so the syntax error itself is reported by messageProblem
 * alone.
 */
#include "message_checks.h"

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <map>
#include <memory>

namespace oravel::translations {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    // Both libraries store UTF-16, so the units are taken over without conversion; the explicit
    // length keeps embedded null characters.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    // QString makes a deep copy here, so the result may outlive the ICU string.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale localeOf(const QString& language)
{
    return icu::Locale(language.toLatin1().constData());
}

std::optional<icu::MessagePattern> parsePattern(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    icu::MessagePattern pattern(toIcu(text), &parseError, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return pattern;
}

// Gives the name as written in the message, so it serves numbered and named arguments alike.
QString argumentId(const icu::MessagePattern& pattern, const icu::MessagePattern::Part& part)
{
    return fromIcu(pattern.getSubstring(part));
}

enum class ArgumentKind { Text, Number, Date };

// What kind of value the argument starting at part `start` takes.
ArgumentKind kindOf(const icu::MessagePattern& pattern, int start)
{
    switch (pattern.getPart(start).getArgType()) {
    case UMSGPAT_ARG_TYPE_PLURAL:
    case UMSGPAT_ARG_TYPE_SELECTORDINAL:
    case UMSGPAT_ARG_TYPE_CHOICE:
        return ArgumentKind::Number;
    case UMSGPAT_ARG_TYPE_SIMPLE: {
        // The parts of a simple argument are its start, its number or name, and then its type, so
        // in {0, number} the type is two parts after the start.
        const auto& type = pattern.getPart(start + 2);
        if (pattern.partSubstringMatches(type, u"number") || pattern.partSubstringMatches(type, u"spellout")
            || pattern.partSubstringMatches(type, u"ordinal") || pattern.partSubstringMatches(type, u"duration"))
            return ArgumentKind::Number;
        // The remaining simple types, such as date and time, are formatted with a date.
        return ArgumentKind::Date;
    }
    default:
        return ArgumentKind::Text;
    }
}

icu::Formattable sampleValue(ArgumentKind kind, double count)
{
    switch (kind) {
    case ArgumentKind::Number:
        return icu::Formattable(count);
    case ArgumentKind::Date:
        // UDate counts milliseconds since 1970, so this is a moment in September 2020. The flag is
        // needed because UDate is a plain double and would otherwise be taken for a number.
        return icu::Formattable(UDate(1.6e12), icu::Formattable::kIsDate);
    case ArgumentKind::Text:
        break;
    }
    // A select argument gets this value too and so takes its "other" branch, unless a selector is
    // itself called x.
    return icu::Formattable(u"x");
}

// Formats the message with sample arguments once per sample count, so that the
// plural rules and every sub-message run in the language's locale.
std::optional<QString> formatProblem(const QString& language, icu::MessageFormat& format,
    const icu::MessagePattern& pattern)
{
    std::map<int, ArgumentKind> kinds;  // argument number -> kind of value
    for (int i = 0; i < pattern.countParts(); ++i) {
        if (pattern.getPart(i).getType() != UMSGPAT_PART_TYPE_ARG_START)
            continue;
        const auto& id = pattern.getPart(i + 1);
        if (id.getType() != UMSGPAT_PART_TYPE_ARG_NUMBER)
            return QStringLiteral("uses the named argument {%1}; use positional arguments {0}, {1}, ...")
                .arg(argumentId(pattern, id));
        // A new map entry starts as Text, the first enumerator, and is replaced until another kind
        // is found. In "{0} {0, plural, ...}" the plural turns Text into Number; in the reverse
        // order the later plain {0} leaves Number alone.
        ArgumentKind& kind = kinds[id.getValue()];  // a number wins over a text use of the same argument
        if (kind == ArgumentKind::Text)
            kind = kindOf(pattern, i);
    }
    // ICU takes the arguments as an array indexed by number, so its size is the highest number
    // plus one. A message with {0} and {2} gets three, and the unused {1} keeps the filler "x".
    const int count = kinds.empty() ? 0 : kinds.rbegin()->first + 1;
    // The samples reach different plural categories. In Arabic 0, 1, 2, 3, 11 and 102 give zero,
    // one, two, few, many and other; in Russian 21 is one, 5 is many and 1.5 is other.
    for (const double sample : {0.0, 1.0, 2.0, 3.0, 5.0, 11.0, 21.0, 102.0, 1.5}) {
        std::vector<icu::Formattable> arguments(std::size_t(count), icu::Formattable(u"x"));
        for (const auto& [number, kind] : kinds)
            arguments[std::size_t(number)] = sampleValue(kind, sample);
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString result;
        icu::FieldPosition position;
        format.format(arguments.data(), count, result, position, status);
        if (U_FAILURE(status))
            return QStringLiteral("does not format in %1 with the count %2 (%3)")
                .arg(language).arg(sample).arg(QString::fromLatin1(u_errorName(status)));
    }
    return std::nullopt;
}

std::set<QString> keywordsOf(const icu::PluralRules& rules)
{
    std::set<QString> keywords;
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the enumeration that getKeywords returns.
    std::unique_ptr<icu::StringEnumeration> names(rules.getKeywords(status));
    while (U_SUCCESS(status) && names) {
        // A null name marks the end of the list. Each name is copied at once, because the
        // enumeration may reuse its string on the next call.
        const icu::UnicodeString* name = names->snext(status);
        if (!name)
            break;
        keywords.insert(fromIcu(*name));
    }
    return keywords;
}

std::set<QString> requiredCategories(const QString& language, UPluralType type)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(localeOf(language), type, status));
    // Without rules the set is empty, so pluralProblems finds nothing missing but reports each
    // category present as unknown.
    return U_SUCCESS(status) && rules ? keywordsOf(*rules) : std::set<QString>{};
}

// The keyword selectors ("one", "few", ...) written directly in the plural
// argument that starts at part `start`; explicit values ("=0") are left out.
std::set<QString> selectorsOf(const icu::MessagePattern& pattern, int start)
{
    std::set<QString> selectors;
    const int limit = pattern.getLimitPartIndex(start);
    for (int i = start + 1; i < limit; ++i) {
        const auto& part = pattern.getPart(i);
        if (part.getType() == UMSGPAT_PART_TYPE_MSG_START) {
            // Jumps to the end of the sub-message, so that selectors of a plural nested inside it
            // are not counted for the outer one. The nested plural gets its own turn in
            // pluralProblems.
            i = pattern.getLimitPartIndex(i);
        } else if (part.getType() == UMSGPAT_PART_TYPE_ARG_SELECTOR) {
            const QString selector = fromIcu(pattern.getSubstring(part));
            if (!selector.startsWith(u'='))
                selectors.insert(selector);
        }
    }
    return selectors;
}

QString joined(const std::set<QString>& names)
{
    return QStringList(names.begin(), names.end()).join(QStringLiteral(", "));
}

}  // namespace

std::optional<QString> messageProblem(const QString& language, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    icu::MessageFormat format(toIcu(text), localeOf(language), parseError, status);
    if (U_FAILURE(status)) {
        return QStringLiteral("does not parse as ICU MessageFormat in %1 (%2 at offset %3, near \"%4\")")
            .arg(language, QString::fromLatin1(u_errorName(status)))
            .arg(parseError.offset)
            .arg(QString::fromUtf16(parseError.preContext));
    }
    // The second parse yields the parts from which formatProblem reads the argument numbers and
    // kinds.
    const auto pattern = parsePattern(text);
    if (!pattern)
        return QStringLiteral("does not parse as a message pattern");
    return formatProblem(language, format, *pattern);
}

QStringList pluralProblems(const QString& language, const QString& text)
{
    QStringList problems;
    const auto pattern = parsePattern(text);
    if (!pattern)
        return problems;
    for (int i = 0; i < pattern->countParts(); ++i) {
        const auto& part = pattern->getPart(i);
        const auto type = part.getArgType();
        // The argument type is meaningful only on a start part, so both are checked. As the parts
        // are flat, this loop also reaches plurals inside other arguments.
        if (part.getType() != UMSGPAT_PART_TYPE_ARG_START
            || (type != UMSGPAT_ARG_TYPE_PLURAL && type != UMSGPAT_ARG_TYPE_SELECTORDINAL))
            continue;
        const QString argument = argumentId(*pattern, pattern->getPart(i + 1));
        // Cardinal and ordinal rules differ within one language: English has one and other for
        // counts, but one, two, few and other for ordinals.
        const std::set<QString> required = requiredCategories(language,
            type == UMSGPAT_ARG_TYPE_PLURAL ? UPLURAL_TYPE_CARDINAL : UPLURAL_TYPE_ORDINAL);
        const std::set<QString> present = selectorsOf(*pattern, i);
        std::set<QString> missing, unknown;
        for (const QString& category : required)
            if (!present.count(category))
                missing.insert(category);
        for (const QString& category : present)
            if (!required.count(category))
                unknown.insert(category);
        if (!missing.empty())
            problems << QStringLiteral("plural argument {%1} lacks the categories %2 that %3 needs")
                            .arg(argument, joined(missing), language);
        if (!unknown.empty())
            problems << QStringLiteral("plural argument {%1} has the categories %2 that %3 never uses")
                            .arg(argument, joined(unknown), language);
    }
    return problems;
}

// Collects a set, so it does not matter how often or in which order a message uses an argument.
// ICU marks "#" as a part of its own only where it stands for the plural's number; elsewhere it is
// ordinary text and is not collected.
std::set<QString> argumentsOf(const QString& text)
{
    std::set<QString> arguments;
    const auto pattern = parsePattern(text);
    if (!pattern)
        return arguments;
    for (int i = 0; i < pattern->countParts(); ++i) {
        const auto& part = pattern->getPart(i);
        if (part.getType() == UMSGPAT_PART_TYPE_ARG_NUMBER || part.getType() == UMSGPAT_PART_TYPE_ARG_NAME)
            arguments.insert(argumentId(*pattern, part));
        else if (part.getType() == UMSGPAT_PART_TYPE_REPLACE_NUMBER)
            arguments.insert(QStringLiteral("#"));
    }
    return arguments;
}

std::vector<Problem> checkMessages(const Catalog& catalog)
{
    std::vector<Problem> problems;
    for (const auto& [key, text] : catalog.texts) {
        if (const auto problem = messageProblem(catalog.language, text)) {
            problems.push_back({catalog.language, key, *problem});
            // One finding is enough for a text that does not parse or format; its plural
            // categories are checked once that is mended.
            continue;
        }
        for (const QString& problem : pluralProblems(catalog.language, text))
            problems.push_back({catalog.language, key, problem});
    }
    return problems;
}

std::vector<Problem> compareKeys(const Catalog& english, const Catalog& translation)
{
    std::vector<Problem> problems;
    for (const auto& entry : english.texts)
        if (!translation.has(entry.first))
            problems.push_back({translation.language, entry.first, QStringLiteral("is missing (English has it)")});
    for (const auto& entry : translation.texts)
        if (!english.has(entry.first))
            problems.push_back({translation.language, entry.first, QStringLiteral("is not an English key")});
    return problems;
}

std::vector<Problem> compareArguments(const Catalog& english, const Catalog& translation)
{
    std::vector<Problem> problems;
    for (const auto& [key, text] : translation.texts) {
        const auto source = english.texts.find(key);
        // A key that English lacks has nothing to compare with; compareKeys reports it.
        if (source == english.texts.end())
            continue;
        const std::set<QString> expected = argumentsOf(source->second);
        const std::set<QString> actual = argumentsOf(text);
        // Comparing sets lets a translation put {1} before {0} or repeat one, but not drop or add
        // one.
        if (expected != actual)
            problems.push_back({translation.language, key,
                QStringLiteral("uses the arguments {%1} where English uses {%2}")
                    .arg(joined(actual), joined(expected))});
    }
    return problems;
}

}  // namespace oravel::translations
