/*
 * Decides from the text alone whether it has the form of an e-mail address. isValid() splits it at
 * the last "@" and gives the left side to isValidLocalPart() and the right side to
 * isValidDomain(). The first accepts a quoted string or atoms joined by periods, the second a
 * bracketed address literal or at least two labels.
 */
#include "auth/models/email_address_check.h"

#include <QHostAddress>
#include <QStringList>

namespace oravel {

namespace {

constexpr int maxAddressLength = 254;
constexpr int maxLocalLength = 64;
constexpr int maxLabelLength = 63;

bool isAsciiAlnum(QChar c)
{
    // isLetterOrNumber() accepts every script, so the bound is what limits this to ASCII.
    return c.unicode() < 0x80 && (c.isLetterOrNumber());
}

// Letters of other scripts are allowed; their spaces (a no-break space, an
// ideographic space) and invisible controls are not.
bool isNonAsciiPrintable(QChar c)
{
    return c.unicode() >= 0x80 && !c.isSpace() && c.category() != QChar::Other_Control &&
           c.category() != QChar::Other_Format;
}

bool isAtomCharacter(QChar c)
{
    static const QString symbols = QStringLiteral("!#$%&'*+-/=?^_`{|}~");
    return isNonAsciiPrintable(c) || isAsciiAlnum(c) || symbols.contains(c);
}

bool isQuotedString(const QString& local)
{
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (local.size() < 2 || !local.startsWith(QLatin1Char('"')) || !local.endsWith(QLatin1Char('"')))
        return false;
    for (qsizetype i = 1; i < local.size() - 1; ++i) {
        const QChar c = local.at(i);
        if (c == QLatin1Char('\\')) {
            // Steps over the escaped character. In "a\" the backslash is at 2 and the step reaches
            // 3, the closing quote, so the text fails.
            if (++i >= local.size() - 1)
                return false;  // the escape would swallow the closing quote
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

bool isDotAtom(const QString& local)
{
    // split() keeps empty parts: "a..b" gives "a", "" and "b", and an empty text gives one empty
    // atom, so both are refused below.
    const QStringList atoms = local.split(QLatin1Char('.'));
    for (const QString& atom : atoms) {
        if (atom.isEmpty())
            return false;  // leading, trailing or doubled period
        for (QChar c : atom) {
            if (!isAtomCharacter(c))
                return false;
        }
    }
    return true;
}

bool isIpv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // toInt() also takes a sign, so "+1" would parse; the digit test on the first character
        // refuses it. That test comes after isEmpty(), as at(0) needs a character.
        if (!ok || part.isEmpty() || part.size() > 3 || value < 0 || value > 255 || !part.at(0).isDigit())
            return false;
    }
    return true;
}

}  // namespace

bool EmailAddressCheck::isValid(const QString& address)
{
    if (address.isEmpty() || address.size() > maxAddressLength)
        return false;
    // The last "@" is the separator because a quoted local part may contain one: "a@b"@example.com
    // splits after the closing quote.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // -1 means there is no "@", and 0 means nothing stands before it.
    if (at <= 0)
        return false;
    return isValidLocalPart(address.left(at)) && isValidDomain(address.mid(at + 1));
}

bool EmailAddressCheck::isValidLocalPart(const QString& local)
{
    if (local.size() > maxLocalLength)
        return false;
    return isQuotedString(local) || isDotAtom(local);
}

bool EmailAddressCheck::isValidDomain(const QString& domain)
{
    if (domain.startsWith(QLatin1Char('[')))
        return domain.endsWith(QLatin1Char(']')) && isValidAddressLiteral(domain.mid(1, domain.size() - 2));
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    for (const QString& label : labels) {
        if (!isValidLabel(label))
            return false;
    }
    return !labels.last().back().isDigit();
}

bool EmailAddressCheck::isValidAddressLiteral(const QString& literal)
{
    static const QString ipv6Prefix = QStringLiteral("ipv6:");
    if (literal.startsWith(ipv6Prefix, Qt::CaseInsensitive)) {
        const QString rest = literal.mid(ipv6Prefix.size());
        QHostAddress host;
        // setAddress() takes IPv4 texts as well, so the protocol is checked too; a "%" would
        // introduce a scope id, which is refused.
        return !rest.contains(QLatin1Char('%')) && host.setAddress(rest)
               && host.protocol() == QAbstractSocket::IPv6Protocol;
    }
    return isIpv4(literal);
}

bool EmailAddressCheck::isValidLabel(const QString& label)
{
    if (label.isEmpty() || label.size() > maxLabelLength)
        return false;
    const auto allowedStart = [](QChar c) { return isNonAsciiPrintable(c) || isAsciiAlnum(c); };
    // front() and back() rely on the empty test above. A hyphen is allowed only inside: "a-b"
    // passes, "-a" and "a-" do not.
    if (!allowedStart(label.front()) || label.back() == QLatin1Char('-'))
        return false;
    for (QChar c : label) {
        if (!allowedStart(c) && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

}  // namespace oravel
