/*
 * Pins down the credential checks at three levels: the rules that return a message, the shared
 * text patterns, and the two input fields that show the outcome. The rule and pattern tests are
 * mostly tables of text and expected result, compared in a loop that names the failing case. The
 * field tests place real widgets on a screen, then type, paste and validate. There, whitespace is
 * filtered as text is entered, whereas a message appears only through validate() and goes once the
 * text is valid.
 */
#include "auth/email_field.h"
#include "auth/models/credential_rules.h"
#include "auth/models/email_address_check.h"
#include "auth/password_field.h"
#include "constants/regular_expressions.h"
#include "screen_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace oravel;

namespace {

using RE = RegularExpressions;

// Turns the optional message into one comparable string: the text key when a rule failed, "valid"
// when there is no message. This lets a table hold passes and failures in the same column.
QString key(const std::optional<TextKey>& message)
{
    return message ? message->toString() : QStringLiteral("valid");
}

// One row of the password table; expected holds what key() returns, so either a message key or
// "valid".
struct PasswordCase {
    const char* name;
    QString text;
    const char* expected;
};

// A text that breaks several rules must report the first in this order: required, then length,
// then characters. For example "ab\tc" has both a tab and only 4 units, and the length is what
// gets reported.
TEST(PasswordRule, FirstFailingRuleGivesTheMessage)
{
    // The size check proves that each symbol takes a single UTF-16 unit. The loop at the end
    // depends on it, since it walks the string one QChar at a time and would otherwise test halves
    // of characters.
    const QString allowed47 = QString::fromUtf8("÷≥≤µ˜∫√ç≈Ωæ…¬˚∆˙©ƒ∂ßå«‘“πøˆ¨¥†®´∑œ≠–ºª•¶§∞¢£™¡€");
    ASSERT_EQ(allowed47.size(), 47);
    // Lengths count UTF-16 units after trimming. "  abcdefg  " has 11 units but 7 once trimmed, so
    // it is too short; ten spaces trim to nothing and count as a missing password. An emoji takes
    // two units, so "abc" with two of them makes 3 + 4 = 7, one below the minimum of 8.
    const PasswordCase cases[] = {
        {"empty", QString(), "auth.warnings.passwordRequired"},
        {"7 characters", QStringLiteral("abcdefg"), "auth.warnings.passwordTooShort"},
        {"exactly 8", QStringLiteral("abcdefgh"), "valid"},
        {"exactly 64", QString(64, QLatin1Char('x')), "valid"},
        {"65", QString(65, QLatin1Char('x')), "auth.warnings.passwordTooLong"},
        {"short wins over a bad character", QStringLiteral("ab\tc"), "auth.warnings.passwordTooShort"},
        {"e acute", QString::fromUtf8("passwordé"), "auth.warnings.characterNotAllowed"},
        {"euro sign", QString::fromUtf8("password€"), "valid"},
        {"sharp s", QString::fromUtf8("passwordß"), "valid"},
        {"every extra symbol", allowed47, "valid"},
        {"every printable ASCII", QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"), "valid"},
        {"tab", QStringLiteral("password\tword"), "auth.warnings.characterNotAllowed"},
        {"line break inside", QStringLiteral("pass\nword"), "auth.warnings.characterNotAllowed"},
        {"only spaces", QStringLiteral("          "), "auth.warnings.passwordRequired"},
        // What is sent is trimmed, so that is what must be long enough.
        {"short once trimmed", QStringLiteral("  abcdefg  "), "auth.warnings.passwordTooShort"},
        {"inner space", QStringLiteral("abcd efgh"), "valid"},
        {"emoji counts two units", QStringLiteral("abc") + QString::fromUtf8("😀😀"), "auth.warnings.passwordTooShort"},
        // 8 code units, not 8 characters: four emoji pass the length but not the characters.
        {"emoji past the length", QString::fromUtf8("😀😀😀😀"), "auth.warnings.characterNotAllowed"},
    };
    for (const PasswordCase& c : cases)
        EXPECT_EQ(key(CredentialRules::checkPassword(c.text)), QLatin1String(c.expected)) << c.name;
    // In Perl-style patterns a bare $ also matches just before a final line break, so this case
    // holds matchesWhole to the entire text. The pattern is asked directly because checkPassword
    // would trim the line break away first.
    EXPECT_FALSE(RE::matchesWhole(RE::validPasswordCharacters(), QStringLiteral("password\n")));
    // Repeats each symbol eight times and tests it alone, so a failure names the symbol instead of
    // only saying that the string of 47 was refused.
    for (QChar symbol : allowed47)
        EXPECT_TRUE(RE::matchesWhole(RE::validPasswordCharacters(), QString(8, symbol))) << QString(symbol).toStdString();
}

// Covers the forms an address may take: quoted local parts, address literals in brackets, and
// letters outside ASCII. The refused rows each break one rule, such as a dot at the edge of the
// local part or a hyphen at the edge of a label.
TEST(EmailRule, AddressesOfTheCommonKind)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"ann@example.org", true},
        {"first.last+tag@mail.example.co.uk", true},
        {"\"quoted name\"@example.org", true},
        {"user@[192.168.0.1]", true},
        {"user@[IPv6:2001:db8::1]", true},
        {"user@[ipv6:::1]", true},
        {"josé@exämple.de", true},
        {"user@localhost", false},        // single-label domain
        {"user@example.123", false},      // last label ends with a digit
        {".ann@example.org", false},
        {"ann.@example.org", false},
        {"an..n@example.org", false},
        {"ann@-example.org", false},
        {"ann@example-.org", false},
        {"ann@example..org", false},
        {"ann example@example.org", false},
        {"ann@example.org trailing", false},
        {"ann", false},
        {"@example.org", false},
        {"user@[300.1.1.1]", false},
        {"user@[2001:db8::1]", false},    // IPv6 needs its prefix
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmailAddressCheck::isValid(QString::fromUtf8(c.text)), c.valid) << c.text;

    // The part before the @ may have 64 characters; the next line is one over.
    EXPECT_TRUE(EmailAddressCheck::isValid(QString(64, QLatin1Char('a')) + QStringLiteral("@example.org")));
    EXPECT_FALSE(EmailAddressCheck::isValid(QString(65, QLatin1Char('a')) + QStringLiteral("@example.org")));
    const QString label63(63, QLatin1Char('x'));
    // Three labels of 63 and two dots make 191 characters. With "a@" and ".org" the address has
    // 197, so it fits while each label sits at its limit.
    const QString longDomain = QStringList{label63, label63, label63}.join(QLatin1Char('.'));
    EXPECT_TRUE(EmailAddressCheck::isValid(QStringLiteral("a@") + longDomain + QStringLiteral(".org")));
    // 255 characters of domain: past the 254 of the whole address.
    EXPECT_FALSE(EmailAddressCheck::isValid(QStringLiteral("a@") + longDomain + QLatin1Char('.') + label63));
    // The whole address has only 70 characters, so the label of 64, one over the limit, is what
    // gets it refused.
    EXPECT_FALSE(EmailAddressCheck::isValid(QStringLiteral("a@") + QString(64, QLatin1Char('x')) + QStringLiteral(".org")));

    // checkEmail tells a missing address from a malformed one and trims before judging: three
    // spaces count as missing, and a bracketed address with spaces around it passes.
    EXPECT_EQ(key(CredentialRules::checkEmail(QString())), QStringLiteral("auth.warnings.emailAddressRequired"));
    EXPECT_EQ(key(CredentialRules::checkEmail(QStringLiteral("nope"))), QStringLiteral("auth.warnings.emailAddressInvalid"));
    EXPECT_EQ(key(CredentialRules::checkEmail(QStringLiteral("ann@example.org"))), QStringLiteral("valid"));
    EXPECT_EQ(key(CredentialRules::checkEmail(QStringLiteral(" user@[10.0.0.1] "))), QStringLiteral("valid"));
    EXPECT_EQ(key(CredentialRules::checkEmail(QStringLiteral("   "))), QStringLiteral("auth.warnings.emailAddressRequired"));
}

TEST(SharedPatterns, EmptyTextAndScripts)
{
    // Empty text satisfies the password and currency patterns but not the username one. A caller
    // that needs a password therefore has to check for emptiness itself, as the required message
    // in the password table shows.
    EXPECT_TRUE(RE::matchesWhole(RE::validPasswordCharacters(), QString()));
    EXPECT_TRUE(RE::matchesWhole(RE::currencylessValues(), QString()));
    EXPECT_FALSE(RE::matchesWhole(RE::validUsernameCharacters(), QString()));

    const struct {
        const char* text;
        bool username;
    } usernames[] = {{"ann_b-c.d", true}, {"ann b", false}, {"änn", false}, {"ann\n", false}};
    for (const auto& c : usernames)
        EXPECT_EQ(RE::matchesWhole(RE::validUsernameCharacters(), QString::fromUtf8(c.text)), c.username) << c.text;

    // Each symbol follows harmless text, so the pattern must notice it at the end of a string and
    // not just at the start.
    for (const char* symbol : {"$", "€", "£", "¥", "₿", "฿", "₼", "₰"})
        EXPECT_FALSE(RE::matchesWhole(RE::currencylessValues(), QStringLiteral("price ") + QString::fromUtf8(symbol)))
            << symbol;
    EXPECT_TRUE(RE::matchesWhole(RE::currencylessValues(), QStringLiteral("1000 units, 50%")));

    // Here a match anywhere is enough, unlike the whole-text checks above. A name needs some
    // letter of a supported script, so digits, punctuation and emoji alone do not count.
    const struct {
        const char* text;
        bool supported;
    } names[] = {{"Ann Smith", true}, {"12345 !?", false}, {"مريم", true}, {"王芳", true},
                 {"Ольга", true},    {"😀😀", false},     {"", false}};
    for (const auto& c : names)
        EXPECT_EQ(RE::supportedLanguageScripts().match(QString::fromUtf8(c.text)).hasMatch(), c.supported) << c.text;
}

// Whitespace is dropped when a word character stands on either side, and kept otherwise. The
// accented letter does not count as one: "é !" keeps its space, while "é b" loses it because of
// the b.
TEST(SharedPatterns, WhitespaceTouchingAWordGoes)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"a b", "ab"}, {" ann", "ann"}, {"ann ", "ann"}, {"! ?", "! ?"}, {"a\tb", "ab"}, {"é b", "éb"}, {"é !", "é !"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RE::withoutWhitespace(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

class CredentialFields : public oravel::testing::ScreenTest {};

TEST_F(CredentialFields, TypingAndPastingAreFiltered)
{
    auto* email = place(new EmailField);
    auto* password = place(new PasswordField);
    QTest::keyClicks(email->edit(), QStringLiteral("ann @example.org"));
    EXPECT_EQ(email->text(), QStringLiteral("ann@example.org"));
    // The space after the question mark touches no word character until the w is typed, yet it
    // must be gone from the final text.
    QTest::keyClicks(password->edit(), QStringLiteral("pass !? word"));
    EXPECT_EQ(password->text(), QStringLiteral("pass!?word"));

    password->edit()->clear();
    QApplication::clipboard()->setText(QStringLiteral("pasted pass ! ? word"));
    password->edit()->setFocus();
    password->edit()->paste();
    // Pasted text follows the same rule in one go: only the space between the two punctuation
    // marks has no word character beside it, so only that one stays.
    EXPECT_EQ(password->text(), QStringLiteral("pastedpass! ?word"));
}

TEST_F(CredentialFields, MessagesShowOnlyWhenValidated)
{
    auto* email = place(new EmailField);
    auto* password = place(new PasswordField);
    QTest::keyClicks(email->edit(), QStringLiteral("not-an-address"));
    QTest::keyClicks(password->edit(), QStringLiteral("short"));
    EXPECT_FALSE(email->message());
    // isHidden reports the label's own hidden state, so the check does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(email->findChild<QLabel*>(QStringLiteral("validationMessage"))->isHidden());

    EXPECT_FALSE(email->validate());
    EXPECT_FALSE(password->validate());
    EXPECT_EQ(email->messageText(), QStringLiteral("Please enter a valid email address."));
    EXPECT_EQ(password->messageText(), QStringLiteral("Your password needs at least 8 characters."));
    EXPECT_FALSE(email->findChild<QLabel*>(QStringLiteral("validationMessage"))->isHidden());

    email->setText(QStringLiteral("ann@example.org"));
    EXPECT_TRUE(email->validate());
    EXPECT_TRUE(email->messageText().isEmpty());
}

// A shown message is taken back as soon as the typed text deserves none;
// typing never raises one nor swaps it for another.
TEST_F(CredentialFields, AMessageClearsOnceTheTextIsValid)
{
    auto* email = place(new EmailField);
    auto* message = email->findChild<QLabel*>(QStringLiteral("validationMessage"));
    QTest::keyClicks(email->edit(), QStringLiteral("ann@example"));
    ASSERT_FALSE(email->validate());
    QTest::keyClicks(email->edit(), QStringLiteral("."));
    EXPECT_EQ(email->messageText(), QStringLiteral("Please enter a valid email address.")) << "still invalid";
    EXPECT_FALSE(message->isHidden());
    QTest::keyClicks(email->edit(), QStringLiteral("org"));
    EXPECT_FALSE(email->message());
    EXPECT_TRUE(message->isHidden());
    EXPECT_TRUE(email->edit()->accessibleDescription().isEmpty());

    // Made invalid again by typing, it waits for the next submit to say so.
    QTest::keyClick(email->edit(), Qt::Key_Backspace);
    QTest::keyClicks(email->edit(), QStringLiteral("@@"));
    EXPECT_FALSE(email->message());
    EXPECT_TRUE(message->isHidden());

    auto* password = place(new PasswordField);
    QTest::keyClicks(password->edit(), QStringLiteral("short"));
    ASSERT_FALSE(password->validate());
    // Completes "shorter1!Ab", 11 characters, which clears the too-short message.
    QTest::keyClicks(password->edit(), QStringLiteral("er1!Ab"));
    EXPECT_EQ(password->message(), std::nullopt) << password->messageText().toStdString();
}

TEST_F(CredentialFields, PasswordCanBeShownAndHiddenFromTheKeyboard)
{
    auto* password = place(new PasswordField);
    EXPECT_EQ(password->edit()->echoMode(), QLineEdit::Password);
    QToolButton* toggle = password->visibilityToggle();
    // The accessible name tells what pressing the button will do, not the current state, so it
    // changes with the echo mode.
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Show password"));
    EXPECT_EQ(toggle->focusPolicy(), Qt::StrongFocus);
    toggle->setFocus();
    // Space works the focused button as a click would; the mouse click further down then proves
    // that both ways drive the same toggle.
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(password->edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Hide password"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(password->edit()->echoMode(), QLineEdit::Password);
}

}  // namespace
