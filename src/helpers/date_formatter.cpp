#include "helpers/date_formatter.h"

#include "constants/date_patterns.h"
#include "platform/l10n/localization.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <cstring>
#include <memory>

namespace oravel {

namespace {

// Where the literal "yyyy MMM dd" reads wrong ("2026 12月 18" in Japanese),
// the date takes the locale's own order and marks for the same fields.
bool needsOwnDateOrder(const QString& language)
{
    return language.startsWith(QLatin1String("ja")) || language.startsWith(QLatin1String("zh"));
}

icu::UnicodeString bestPattern(const char* skeleton, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    return U_FAILURE(status) ? icu::UnicodeString() : pattern;
}

// The pattern to format with: the given one, or for a script that orders
// dates its own way the locale's pattern for the year, abbreviated month and
// day, followed by the 12-hour time without a day period as before.
icu::UnicodeString patternFor(const char* pattern, const QString& language, const icu::Locale& locale)
{
    const icu::UnicodeString literal = icu::UnicodeString::fromUTF8(pattern);
    if (!needsOwnDateOrder(language))
        return literal;
    const bool withTime = std::strcmp(pattern, datePatterns::f) == 0;
    if (!withTime && std::strcmp(pattern, datePatterns::fs) != 0)
        return literal;
    icu::UnicodeString date = bestPattern("yyyyMMMdd", locale);
    if (date.isEmpty())
        return literal;
    if (withTime)
        date += icu::UnicodeString::fromUTF8(" ") + icu::UnicodeString::fromUTF8(datePatterns::t);
    return date;
}

}  // namespace

QString formatDate(const QDateTime& dateTime, const char* pattern, const QString& language)
{
    const QString lang = language.isEmpty() ? Localization::instance().currentLanguage() : language;
    const icu::Locale locale(lang.toLatin1().constData());
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(patternFor(pattern, lang, locale), locale, status);
    if (U_FAILURE(status))
        return dateTime.toString(QString::fromLatin1(pattern));
    icu::UnicodeString out;
    format.format(UDate(dateTime.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace oravel
