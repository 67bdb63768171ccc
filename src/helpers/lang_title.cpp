/*
 * Looks up a language's own name in a fixed table that is built on the first call. Regional
 * variants share a title, as "es" and "es-419" do, so a title cannot be turned back into a code.
 */
#include "helpers/lang_title.h"

#include <QHash>

namespace oravel {

QString getLangTitle(const QString& code)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("es-419"), QStringLiteral("Español")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("ha"), QStringLiteral("Hausa")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("pt-BR"), QStringLiteral("Português")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("sw"), QStringLiteral("Kiswahili")},
        {QStringLiteral("zh"), QStringLiteral("中文")},
    };
    // The match is exact and case-sensitive: "pt-PT" gives "English" although "pt" is listed, so a
    // new regional code needs its own entry.
    return titles.value(code, QStringLiteral("English"));
}

}  // namespace oravel
