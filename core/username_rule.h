#pragma once

#include <QString>

namespace oravel::core {

// The rule every username follows, shared by the app's username field and
// the access rules that guard the claim: 3 to 30 UTF-16 units of ASCII
// letters, digits, "_", "-" and ".", no space, and no run of three periods,
// hyphens or underscores. Checks run in this order; the first that fails
// names the verdict, so the field can show the matching message.
class UsernameRule {
 public:
  enum class Verdict {
    Valid,
    Required,           // empty
    TooShort,           // 1 or 2 characters
    TooLong,            // more than 30
    HasSpace,
    ThreePeriods,       // "..."
    ThreeDashes,        // "---"
    ThreeUnderscores,   // "___"
    InvalidCharacters,  // anything outside A-Z a-z 0-9 _ - .
  };

  static Verdict check(const QString& name);
  static bool accepts(const QString& name) { return check(name) == Verdict::Valid; }

  static constexpr int kMinLength = 3;
  static constexpr int kMaxLength = 30;
};

}  // namespace oravel::core
