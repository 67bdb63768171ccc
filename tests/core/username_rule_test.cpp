#include <gtest/gtest.h>

#include "core/username_rule.h"

namespace oravel::core {
namespace {

using Verdict = UsernameRule::Verdict;

TEST(UsernameRuleTest, FirstFailingCheckNamesTheVerdict) {
  const struct {
    QString name;
    Verdict verdict;
  } cases[] = {
      {"", Verdict::Required},
      {"ab", Verdict::TooShort},
      {"abc", Verdict::Valid},
      {QString(30, u'a'), Verdict::Valid},
      {QString(31, u'a'), Verdict::TooLong},
      {"ann lee", Verdict::HasSpace},
      {"a b", Verdict::HasSpace},  // the space is seen before the characters
      {"ann..lee", Verdict::Valid},
      {"ann...lee", Verdict::ThreePeriods},
      {"ann---lee", Verdict::ThreeDashes},
      {"ann___lee", Verdict::ThreeUnderscores},
      {"ann-lee_2", Verdict::Valid},
      {"Ann.Lee", Verdict::Valid},
      {QString::fromUtf8("peña"), Verdict::InvalidCharacters},
      {QString::fromUtf8("lucía_lind4"), Verdict::InvalidCharacters},
      {"ann@lee", Verdict::InvalidCharacters},
      {"ann\n", Verdict::InvalidCharacters},  // a trailing line break is not let through
      {"ab\tc", Verdict::InvalidCharacters},
      {"a...", Verdict::ThreePeriods},  // length passes first, then the runs
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UsernameRule::check(c.name), c.verdict) << c.name.toStdString();
    EXPECT_EQ(UsernameRule::accepts(c.name), c.verdict == Verdict::Valid) << c.name.toStdString();
  }
}

TEST(UsernameRuleTest, LengthCountsUtf16Units) {
  // Two letters outside the basic plane are four units: long enough, but not allowed.
  EXPECT_EQ(UsernameRule::check(QString::fromUtf8("𝒜𝒜")), Verdict::InvalidCharacters);
  EXPECT_EQ(UsernameRule::check(QString::fromUtf8("𝒜")), Verdict::TooShort);
}

}  // namespace
}  // namespace oravel::core
