/*
 * Formats through ICU's locale-aware number formatter and returns a Qt string, or the plain digits
 * when ICU fails.
 */
#include "helpers/number_formatter.h"

#include "platform/l10n/localization.h"

#include <unicode/numberformatter.h>

namespace oravel {

QString formatCount(qint64 count, const QString& language)
{
    const QString lang = language.isEmpty() ? Localization::instance().currentLanguage() : language;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString out = icu::number::NumberFormatter::withLocale(icu::Locale(lang.toLatin1().constData()))
                                       .formatInt(count, status)
                                       .toString(status);
    // Both ICU calls share one status and the second does nothing after a failure in the first, so
    // a single check covers both.
    if (U_FAILURE(status))
        return QString::number(count);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace oravel
