#pragma once

#include <QString>

namespace oravel {

// Whether a text is an e-mail address of the common RFC 5321/5322 kind:
// at most 254 characters; a local part of dot-separated atoms or one quoted
// string, at most 64 characters; an "@"; a domain of at least two labels or
// a bracketed IPv4 or "IPv6:" literal. Non-ASCII characters are allowed in
// atoms and labels; single-label domains are refused.
class EmailAddressCheck {
public:
    static bool isValid(const QString& address);

private:
    static bool isValidLocalPart(const QString& local);
    static bool isValidDomain(const QString& domain);
    static bool isValidAddressLiteral(const QString& literal);
    static bool isValidLabel(const QString& label);
};

}  // namespace oravel
