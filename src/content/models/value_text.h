#pragma once

#include "core/value.h"

#include <QString>

namespace oravel {

// The text form of a stored value, as log lines and lenient readers show it:
// text as it is, numbers as written ("42", "3.0"), maps as "{key: value, ...}",
// lists as "[a, b]", timestamps as local date-times, null as "null".
class ValueText {
public:
    static QString of(const core::Value& value);
    static QString ofDouble(double value);
    static QString ofMap(const core::ValueMap& map);
};

}  // namespace oravel
