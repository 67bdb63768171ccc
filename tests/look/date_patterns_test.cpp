/*
 * Checks date formatting with tables that pair a moment, a pattern and a language with the exact
 * text expected. Each row goes through formatDate, and the failure message names the pattern. The
 * moments are built in local time, so the expected clock readings are the same in any time zone.
 */
#include "constants/date_patterns.h"
#include "helpers/date_formatter.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

TEST(DatePatterns, FormatInLocalTimeWithoutDayPeriod)
{
    // The 870 milliseconds are cut off, not rounded up: the seconds stay 09.
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 5, 9, 870));
    // With the 12-hour patterns this reads 02:05 just like the afternoon; only strippedFormat,
    // with its 24-hour clock, tells the two apart.
    const QDateTime night(QDate(2024, 3, 5), QTime(2, 5, 9));
    const QDateTime noon(QDate(2024, 12, 31), QTime(12, 0, 0));
    // Hour 0 shows as 12 on a 12-hour clock, so 00:30 becomes 12:30.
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

// Japanese and Chinese dates follow their own order and marks for the same
// fields (year, abbreviated month, two-digit day); the time stays a 12-hour
// clock without a day period.
TEST(DatePatterns, JapaneseAndChineseDatesReadInTheirOwnOrder)
{
    // No seconds are given, so they are zero and strippedFormat ends in :00.
    const QDateTime afternoon(QDate(2026, 12, 8), QTime(14, 5));
    const struct {
        const char* language;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"ja", datePatterns::fs, "2026年12月08日"},
        {"ja", datePatterns::f, "2026年12月08日 02:05"},
        {"zh", datePatterns::fs, "2026年12月08日"},
        {"ja", datePatterns::t, "02:05"},
        {"ja", datePatterns::strippedFormat, "2026-12-08 14:05:00"},
        {"en", datePatterns::fs, "2026 Dec 08"},
    };
    for (const auto& c : cases) {
        const QString shown = formatDate(afternoon, c.pattern, QString::fromLatin1(c.language));
        EXPECT_EQ(shown, QString::fromUtf8(c.expected)) << c.language << " " << c.pattern;
        // Catches the month name dropped into the English order, which would read "2026 12月 08".
        EXPECT_FALSE(shown.contains(QStringLiteral(" 12月 "))) << c.language;
    }
}

}  // namespace
}  // namespace oravel
