#pragma once

#include <QString>
#include <optional>

namespace oravel::backend {

// E-mail addresses read strictly, one way for every use: the checks of who
// may be written to and the SMTP envelope both take what this returns, so
// an address cannot pass a check as one mailbox and be delivered to another.
// An address is a dot-atom local part of ASCII letters, digits and the
// usual symbols, "@", and a domain of two or more labels of letters,
// digits and inner hyphens. Quoted local parts, comments, brackets and
// anything non-ASCII are refused.
class MailAddress {
 public:
  // The address with its domain lower-cased, or none.
  static std::optional<QString> parse(const QString& text);
  // A bare address or "Display Name <address>" (a name without quotes,
  // brackets or line breaks): the address, or none.
  static std::optional<QString> ofMailbox(const QString& mailbox);
};

}  // namespace oravel::backend
