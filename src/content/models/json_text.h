#pragma once

#include "core/value.h"

#include <QString>

namespace oravel {

// Compact JSON text of stored values, and the reverse for JSON objects.
// Whole doubles are written with ".0" and integers without, so that a value
// read back keeps its kind; timestamps are written as RFC 3339 text.
class JsonText {
public:
    static QString write(const core::Value& value);
    // Escaped JSON string literal, quotes included.
    static QString quote(const QString& text);
    // Reads a JSON object; throws RecordFormatError when the text is not one.
    static core::ValueMap readObject(const QString& text);
};

}  // namespace oravel
