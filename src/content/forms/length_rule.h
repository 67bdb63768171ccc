#pragma once

#include "platform/l10n/text_key.h"

#include <QString>

#include <optional>

namespace oravel {

// How long a form's text must be, counted in UTF-16 code units as the
// member's text is stored. Empty text is required text; shorter or longer
// text gets its own message.
class LengthRule {
public:
    static LengthRule title();       // 8–256
    static LengthRule longText();    // 16–65,536
    static LengthRule deviceText();  // 6–65,536

    LengthRule(qsizetype minimum, qsizetype maximum);

    // The message for a text that breaks the rule, none when it is accepted.
    std::optional<TextKey> check(const QString& text) const;

    qsizetype minimum() const { return minimum_; }
    qsizetype maximum() const { return maximum_; }

private:
    qsizetype minimum_;
    qsizetype maximum_;
};

}  // namespace oravel
