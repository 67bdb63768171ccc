#pragma once

#include "translation_catalog.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace oravel::translations {

// Reviewed exceptions to "a translated text differs from English": for each
// key, the languages in which the English text is also the right text (names,
// "ORAVEL", words the language has borrowed), each entry with its reason.
struct SameAsEnglishAllowlist {
    struct Entry {
        std::set<QString> languages;  // empty: every language
        QString reason;
    };
    std::map<QString, Entry> entries;
    std::vector<Problem> problems;  // malformed entries

    bool allows(const QString& key, const QString& language) const;
};

// Reads the allow-list: {"key": {"languages": ["de", ...] or "*", "reason": "..."}}.
// Entries must name English keys and interface languages and give a reason.
SameAsEnglishAllowlist allowlistFromJson(const QByteArray& json, const Catalog& english);
SameAsEnglishAllowlist loadAllowlist(const QString& path, const Catalog& english);

// Texts of the translation that are exactly the English text although the
// text has letters to translate and the allow-list does not excuse them.
std::vector<Problem> untranslatedTexts(const Catalog& english, const Catalog& translation,
    const SameAsEnglishAllowlist& allowlist);

}  // namespace oravel::translations
