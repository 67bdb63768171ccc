#pragma once

#include "content/models/ordered_fields.h"
#include "core/value.h"

#include <QString>

#include <optional>

namespace oravel {

// The stored machine translations of one text, by language code. Produced
// outside the app; the app only reads them.
struct Translated {
    std::optional<QString> ar;
    std::optional<QString> de;
    std::optional<QString> en;
    std::optional<QString> es;
    std::optional<QString> fr;
    std::optional<QString> ha;
    std::optional<QString> hi;
    std::optional<QString> ja;
    std::optional<QString> nl;
    std::optional<QString> pt;
    std::optional<QString> ru;
    std::optional<QString> sw;
    std::optional<QString> zh;

    // A key that is absent or not text gives none.
    static Translated fromJson(const core::ValueMap& map);
    // All thirteen keys in order, absent ones as null.
    OrderedFields toJson() const;

    friend bool operator==(const Translated&, const Translated&) = default;
};

// The translation for a language code, compared exactly and case-sensitively
// ("pt-BR" selects pt, "es-419" es); when that translation is missing, a fixed
// sentence in the language saying so; English for any other code.
QString getTranslation(const Translated& translated, const QString& languageCode);
// The same for the reader's current interface language.
QString getTranslation(const Translated& translated);

// Whether a translation is stored for the language code (compared as
// getTranslation compares it), or for the reader's current language.
bool hasTranslation(const Translated& translated, const QString& languageCode);
bool hasTranslation(const Translated& translated);

}  // namespace oravel
