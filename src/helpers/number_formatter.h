#pragma once

#include <QString>

namespace oravel {

// Formats a count with the language's own digits and grouping (Arabic-Indic
// digits in Arabic, as its dates use), by default in the interface language.
QString formatCount(qint64 count, const QString& language = {});

}  // namespace oravel
