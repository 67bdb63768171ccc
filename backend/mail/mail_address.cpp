/*
 * Matches an address against one strict pattern plus length limits. A mailbox with a display name
 * is first cut down to the part in brackets, so both forms end in parse().
 */
#include "backend/mail/mail_address.h"

#include <QRegularExpression>

namespace oravel::backend {

std::optional<QString> MailAddress::parse(const QString& text) {
  static const QRegularExpression address(QStringLiteral(
      R"(^([A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*))"
      R"(@((?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\.)+[A-Za-z](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)$)"));
  if (text.size() > 254) return std::nullopt;
  const auto match = address.match(text);
  if (!match.hasMatch() || match.capturedLength(1) > 64) return std::nullopt;
  return match.captured(1) + u'@' + match.captured(2).toLower();
}

std::optional<QString> MailAddress::ofMailbox(const QString& mailbox) {
  const QString text = mailbox.trimmed();
  const qsizetype open = text.indexOf(u'<');
  if (open < 0) return parse(text);
  if (!text.endsWith(u'>') || text.indexOf(u'>') != text.size() - 1 || text.indexOf(u'<', open + 1) >= 0)
    return std::nullopt;
  const QString name = text.left(open);
  static const QRegularExpression unsafe(QStringLiteral(R"([<>"\\\r\n@,;:])"));
  if (name.contains(unsafe)) return std::nullopt;
  return parse(text.mid(open + 1, text.size() - open - 2));
}

}  // namespace oravel::backend
