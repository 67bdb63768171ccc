#include "constants/date_patterns.h"
#include "helpers/date_formatter.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

TEST(DatePatterns, FormatInLocalTimeWithoutDayPeriod)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 5, 9, 870));
    const QDateTime night(QDate(2024, 3, 5), QTime(2, 5, 9));
    const QDateTime noon(QDate(2024, 12, 31), QTime(12, 0, 0));
    const QDateTime midnight(QDate(2024, 1, 1), QTime(0, 30, 0));
    const QString en = QStringLiteral("en");
    const struct {
        QDateTime when;
        const char* pattern;
        QString language;
        const char* expected;
    } cases[] = {
        {afternoon, datePatterns::f, en, "2024 Mar 05, 02:05"},
        {night, datePatterns::f, en, "2024 Mar 05, 02:05"},
        {noon, datePatterns::f, en, "2024 Dec 31, 12:00"},
        {midnight, datePatterns::t, en, "12:30"},
        {afternoon, datePatterns::fs, en, "2024 Mar 05"},
        {afternoon, datePatterns::t, en, "02:05"},
        {afternoon, datePatterns::strippedFormat, en, "2024-03-05 14:05:09"},
        {night, datePatterns::strippedFormat, en, "2024-03-05 02:05:09"},
        // Month names come in the formatter's language.
        {afternoon, datePatterns::fs, QStringLiteral("de"), "2024 März 05"},
        {afternoon, datePatterns::fs, QStringLiteral("ru"), "2024 мар. 05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(c.when, c.pattern, c.language), QString::fromUtf8(c.expected)) << c.pattern << " " << c.expected;
}

}  // namespace
}  // namespace oravel
