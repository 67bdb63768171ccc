/*
 * Checks that a count is written with the digits and grouping its language expects, and that a
 * date formatted for the same language uses the same kind of digits. A table of cases feeds
 * formatCount and formatDate, and digitsIn sorts both results into a kind, so they can be compared
 * without spelling out the date's text.
 */
#include "constants/date_patterns.h"
#include "helpers/date_formatter.h"
#include "helpers/number_formatter.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace oravel {
namespace {

enum class Digits { Western, ArabicIndic, None };

Digits digitsIn(const QString& text)
{
    bool western = false;
    bool arabic = false;
    for (QChar c : text) {
        western |= c >= u'0' && c <= u'9';
        arabic |= c.unicode() >= 0x0660 && c.unicode() <= 0x0669;
    }
    // Equal flags mean both unset or both set. Separators set neither, so "1,234" counts as
    // Western and U+066C between Arabic-Indic digits does not make a mix.
    if (western == arabic)
        return Digits::None;  // none, or a mix
    return western ? Digits::Western : Digits::ArabicIndic;
}

TEST(Counts, UseTheLanguagesDigitsAsDatesDo)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 5));
    const struct {
        const char* language;
        qint64 count;
        const char* expected;
        Digits digits;
    } cases[] = {
        {"en", 0, "0", Digits::Western},
        {"en", 1234, "1,234", Digits::Western},
        {"de", 1234567, "1.234.567", Digits::Western},
        {"ar", 7, "\u0667", Digits::ArabicIndic},
        {"ar", 1234, "\u0661\u066c\u0662\u0663\u0664", Digits::ArabicIndic},
        {"hi", 42, "42", Digits::Western},
    };
    for (const auto& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        const QString count = formatCount(c.count, language);
        EXPECT_EQ(count, QString::fromUtf8(c.expected)) << c.language << " " << c.count;
        EXPECT_EQ(digitsIn(count), c.digits) << c.language;
        // Counts and dates beside each other write their digits alike.
        EXPECT_EQ(digitsIn(formatDate(when, datePatterns::fs, language)), c.digits) << c.language;
    }
}

}  // namespace
}  // namespace oravel
