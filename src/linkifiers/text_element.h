#pragma once

#include <QString>

namespace oravel {

// A run of plain text between (or without) links.
struct TextElement {
    QString text;

    QString toString() const { return QStringLiteral("TextElement: '") + text + u'\''; }

    friend bool operator==(const TextElement&, const TextElement&) = default;
};

}  // namespace oravel
