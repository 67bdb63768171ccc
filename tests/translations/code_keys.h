#pragma once

#include "translation_catalog.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace oravel::translations {

// A translation key written in the code as i18n("key"...) or i18nKey("key"),
// and where.
struct CodeKey {
    QString key;
    QString location;  // path relative to the scanned root, ":", line
};

// The keys looked up in one source text.
std::vector<CodeKey> keysInSource(const QString& source, const QString& file);

// The keys looked up in the .h and .cpp files under `folders` of `root`
// (missing folders are skipped).
std::vector<CodeKey> keysInCode(const QString& root, const QStringList& folders);

// Keys used in the code that the catalog lacks.
std::vector<Problem> missingCodeKeys(const std::vector<CodeKey>& keys, const Catalog& catalog);

}  // namespace oravel::translations
