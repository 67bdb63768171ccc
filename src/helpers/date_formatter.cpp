#include "helpers/date_formatter.h"

#include "platform/l10n/localization.h"

#include <unicode/smpdtfmt.h>

namespace oravel {

QString formatDate(const QDateTime& dateTime, const char* pattern, const QString& language)
{
    const QString lang = language.isEmpty() ? Localization::instance().currentLanguage() : language;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8(pattern), icu::Locale(lang.toLatin1().constData()), status);
    if (U_FAILURE(status))
        return dateTime.toString(QString::fromLatin1(pattern));
    icu::UnicodeString out;
    format.format(UDate(dateTime.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace oravel
