/*
 * Checks when a post's licence text changes from reserved to released. The static function takes
 * the current time as an argument, so exact limits can be tested, while the widget is checked
 * against the real clock.
 */
#include "content/models/content.h"
#include "content/views/license.h"
#include "record_values.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

// In seconds, 2,592,000.
constexpr qint64 thirtyDays = 30LL * 24 * 60 * 60;

TEST(License, ReservedUntilExactlyThirtyDaysHavePassed)
{
    const QDateTime now = local(2024, 3, 10, 12, 0, 0, 500);
    const QDateTime exactly = now.addSecs(-thirtyDays);
    // The limit itself is still reserved, and one millisecond more releases the post.
    EXPECT_EQ(License::licenseText(exactly, now, "en"), "All rights reserved until 2024 Mar 10.");
    EXPECT_EQ(License::licenseText(exactly.addMSecs(-1), now, "en"), "CC BY 4.0");
}

TEST(License, FreshPostShowsTheDateThirtyDaysAhead)
{
    const QDateTime now = local(2024, 3, 10, 9, 30);
    // March 10 leaves 21 days of March, and the other 9 lead to April 9.
    EXPECT_EQ(License::licenseText(now, now, "en"), "All rights reserved until 2024 Apr 09.");
    EXPECT_EQ(License::licenseText(now.addSecs(3600), now, "en"), "All rights reserved until 2024 Apr 09.");
}

TEST(License, YearZeroDefaultIsReleased)
{
    EXPECT_EQ(License::licenseText(Content::yearZero(), QDateTime::currentDateTime(), "en"), "CC BY 4.0");
}

TEST(License, WidgetRecomputesForItsDate)
{
    const QDateTime now = QDateTime::currentDateTime();
    License license(now);
    license.show();
    EXPECT_TRUE(license.text().startsWith("All rights reserved until ")) << license.text().toStdString();
    // The extra minute keeps the date clearly past the limit.
    license.setDatePublished(now.addSecs(-thirtyDays - 60));
    EXPECT_EQ(license.text(), "CC BY 4.0");
}

}  // namespace
}  // namespace oravel
