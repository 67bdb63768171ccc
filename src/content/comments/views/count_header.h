#pragma once

#include "platform/l10n/text_key.h"

#include <QString>

#include <optional>

namespace oravel {

// The count line above a comment stream, read from the stored counter (not
// the loaded items): exactly one has a text of its own; any other count,
// none reading as 0, is written in the reader's digits beside the text for
// many, before it ("3 responses") or after it in parentheses ("View replies (3)").
class CountHeader {
public:
    enum class Shape { CountFirst, CountInParentheses };

    static QString text(std::optional<qint64> count, TextKey one, TextKey many, Shape shape);
};

}  // namespace oravel
