/*
 * Tests a name against one limit after another and returns at the first failure; the pattern is
 * built on the first call and then reused.
 */
#include "core/username_rule.h"

#include <QRegularExpression>

namespace oravel::core {

UsernameRule::Verdict UsernameRule::check(const QString& name) {
  // Anchored at the very end: "$" alone would let a trailing line break through.
  static const QRegularExpression validCharacters(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9_\\-\\.]+")));
  if (name.isEmpty()) return Verdict::Required;
  if (name.size() < kMinLength) return Verdict::TooShort;
  if (name.size() > kMaxLength) return Verdict::TooLong;
  // Must come before the pattern, which also rejects spaces but would report them as
  // InvalidCharacters.
  if (name.contains(u' ')) return Verdict::HasSpace;
  // Runs need their own tests, since "a...b" consists of allowed characters only.
  if (name.contains(QLatin1String("..."))) return Verdict::ThreePeriods;
  if (name.contains(QLatin1String("---"))) return Verdict::ThreeDashes;
  if (name.contains(QLatin1String("___"))) return Verdict::ThreeUnderscores;
  if (!validCharacters.match(name).hasMatch()) return Verdict::InvalidCharacters;
  return Verdict::Valid;
}

}  // namespace oravel::core
