#pragma once

#include "theme/text_style.h"

#include <QFont>
#include <QStringList>

namespace oravel {



// The bundled typefaces (Poppins for every text role, Montserrat for
// subtitles and metadata values) and the system fonts that stand in for the
// scripts they lack (Arabic, Devanagari, Cyrillic, CJK).
class Fonts {
public:
    static inline const QString poppins = QStringLiteral("Poppins");
    static inline const QString montserrat = QStringLiteral("Montserrat");

    // Adds the bundled font files from the resources; returns the families Qt
    // reported for them. Safe to call more than once.
    static QStringList registerBundled();

    // The family list for a primary typeface: itself, then the script fallbacks.
    static QStringList families(const QString& primary);
    // The bundled files name their medium and extra-bold faces as families of
    // their own ("Poppins Medium"); the family that holds a weight's own face.
    static QString familyForWeight(const QString& primary, int weight);
    // The same list written for a style sheet's font-family.
    static QString cssFamilies(const QString& primary, int weight);

    // A font for a text role in the given typeface.
    static QFont font(const TextStyle& style, const QString& primary = poppins);
};

}  // namespace oravel
