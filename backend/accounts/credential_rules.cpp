/*
 * Checks the form of e-mail addresses and passwords by length first and then by character, without
 * keeping state or looking anything up.
 */
#include "backend/accounts/credential_rules.h"

#include <QRegularExpression>

namespace oravel::backend {

namespace {

// Printable ASCII plus the further characters the app's password field allows.
const QString kExtraPasswordCharacters = QString::fromUtf8(
    "\u00F7\u2265\u2264\u00B5\u02DC\u222B\u221A\u00E7\u2248\u03A9\u00E6\u2026\u00AC\u02DA\u2206\u02D9\u00A9\u0192\u2202"
    "\u00DF\u00E5\u00AB\u2018\u201C\u03C0\u00F8\u02C6\u00A8\u00A5\u2020\u00AE\u00B4\u2211\u0153\u2260\u2013\u00BA\u00AA"
    "\u2022\u00B6\u00A7\u221E\u00A2\u00A3\u2122\u00A1\u20AC");

bool allowedPasswordCharacter(QChar c) {
  return (c.unicode() >= 0x20 && c.unicode() <= 0x7E) || kExtraPasswordCharacters.contains(c);
}

}  // namespace

bool CredentialRules::isValidEmail(const QString& email) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(?:"[^"\\\r\n]+"|[A-Za-z0-9!#$%&'*+/=?^_`{|}~\x{80}-\x{10FFFF}-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~\x{80}-\x{10FFFF}-]+)*))"
      R"(@(?:[A-Za-z0-9\x{80}-\x{10FFFF}](?:[A-Za-z0-9\x{80}-\x{10FFFF}-]{0,61}[A-Za-z0-9\x{80}-\x{10FFFF}])?\.)+)"
      R"([A-Za-z\x{80}-\x{10FFFF}](?:[A-Za-z0-9\x{80}-\x{10FFFF}-]{0,61}[A-Za-z\x{80}-\x{10FFFF}])?$)"));
  if (email.isEmpty() || email.size() > 254) return false;
  // The last "@" is the divider because a quoted local part may hold one too. Its index is also
  // the local part's length: 5 for "a@b"@c.de with its quotes, within the allowed 1 to 64.
  const qsizetype at = email.lastIndexOf(u'@');
  if (at < 1 || at > 64) return false;
  return pattern.match(email).hasMatch();
}

// Lengths count UTF-16 units. A character stored as a surrogate pair, such as an emoji, is refused
// because neither half is in the allowed set.
QString CredentialRules::passwordProblem(const QString& password) {
  if (password.size() < kMinPasswordLength) return QStringLiteral("Password should be at least 8 characters");
  if (password.size() > kMaxPasswordLength) return QStringLiteral("Password should be at most 64 characters");
  for (const QChar c : password) {
    if (!allowedPasswordCharacter(c)) return QStringLiteral("Password contains a character that is not allowed");
  }
  return QString();
}

}  // namespace oravel::backend
