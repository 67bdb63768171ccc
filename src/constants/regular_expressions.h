#pragma once

#include <QRegularExpression>

namespace oravel {

// The shared validation patterns of the credential, username and profile
// fields, each compiled once on first use. Only supportedLanguageScripts
// works on code points; the others work on UTF-16 code units.
class RegularExpressions {
public:
    // A whitespace character next to a letter, digit or underscore; removed
    // from credential fields as the member types or pastes.
    static const QRegularExpression& whitespaceRegExp();
    // The whole text is made of allowed password characters (printable ASCII
    // and 47 further symbols); the empty text matches.
    static const QRegularExpression& validPasswordCharacters();
    // One or more ASCII letters, digits, "_", "-" or ".".
    static const QRegularExpression& validUsernameCharacters();
    // No currency symbol anywhere; the empty text matches.
    static const QRegularExpression& currencylessValues();
    // At least one character of a supported script.
    static const QRegularExpression& supportedLanguageScripts();

    // Whether the whole text matches (line ends included: "$" alone would
    // let a final line break through).
    static bool matchesWhole(const QRegularExpression& pattern, const QString& text);
    // The text with every whitespaceRegExp match removed.
    static QString withoutWhitespace(const QString& text);
};

}  // namespace oravel
