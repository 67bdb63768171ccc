#pragma once

#include "translation_catalog.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace oravel::translations {

// Why `text` is not a valid ICU message in `language`, or nothing when it is:
// it must parse and format with sample arguments (numbers for the plural and
// number arguments, texts for the others).
std::optional<QString> messageProblem(const QString& language, const QString& text);

// What is wrong with the plural arguments of `text` for `language`: each must
// carry every category the language's plural rules give (ordinal rules for
// selectordinal), and no category the language never uses. Empty when fine or
// when the text does not parse.
QStringList pluralProblems(const QString& language, const QString& text);

// The positional arguments a message uses ("0", "1", ...; named ones by
// name), and "#" when a plural form shows its count. Empty when the text does
// not parse.
std::set<QString> argumentsOf(const QString& text);

// Parse and plural checks over every text of a catalog.
std::vector<Problem> checkMessages(const Catalog& catalog);

// Keys the translation lacks or has beyond the English catalog.
std::vector<Problem> compareKeys(const Catalog& english, const Catalog& translation);

// Texts of the translation whose arguments differ from the English ones: an
// argument would be lost or would not exist, or a count would show twice or
// not at all.
std::vector<Problem> compareArguments(const Catalog& english, const Catalog& translation);

}  // namespace oravel::translations
