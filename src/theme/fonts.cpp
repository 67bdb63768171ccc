/*
 * Registers the font files held in the resources and builds the family lists used by fonts and
 * style sheets. familyForWeight() first turns a weight into a family name, families() puts that
 * name ahead of the system fallbacks, and font() and cssFamilies() deliver the list as a QFont or
 * as quoted text.
 */
#include "theme/fonts.h"

#include "platform/log/named_logger.h"
#include "theme/display_preferences.h"
#include "theme/text_style.h"

#include <QDir>
#include <QFontDatabase>
#include <QSet>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Fonts"));
}

// Noto families from the system for the scripts the bundled faces lack.
const QStringList& fallbacks()
{
    static const QStringList list{
        QStringLiteral("Noto Sans"),            QStringLiteral("Noto Sans Arabic"),
        QStringLiteral("Noto Naskh Arabic"),    QStringLiteral("Noto Sans Devanagari"),
        QStringLiteral("Noto Sans CJK SC"),     QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans Symbols"),    QStringLiteral("Noto Color Emoji")};
    return list;
}

}  // namespace

QStringList Fonts::registerBundled()
{
    static QStringList registered;
    static bool done = false;
    if (done)
        return registered;
    // Set before loading, so the files are tried once per process and one that failed is not tried
    // again.
    done = true;
    // Several files can report the same family; the set drops repeats. It has no fixed order,
    // hence the sort at the end.
    QSet<QString> families;
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString& file : dir.entryList({QStringLiteral("*.woff"), QStringLiteral("*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        // A negative id means Qt could not load the file; the others are still registered.
        if (id < 0) {
            logger().warning(QStringLiteral("Could not load font ") + file);
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            families.insert(family);
    }
    registered = families.values();
    registered.sort();
    return registered;
}

QStringList Fonts::families(const QString& primary)
{
    return QStringList{primary} + fallbacks();
}

// For Poppins, 500 gives "Poppins Medium", 700 "Poppins" and 800 "Poppins ExtraBold". Montserrat
// at 800 keeps its plain name.
QString Fonts::familyForWeight(const QString& primary, int weight)
{
    if (weight >= 450 && weight < 600)
        return primary + QStringLiteral(" Medium");
    if (weight >= 750 && primary == poppins)
        return primary + QStringLiteral(" ExtraBold");
    return primary;
}

QString Fonts::cssFamilies(const QString& primary, int weight)
{
    QStringList quoted;
    // Each name is quoted by itself, since many contain spaces and the comma must stay outside the
    // quotes.
    for (const QString& family : families(familyForWeight(primary, weight)))
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

QFont Fonts::font(const TextStyle& style, const QString& primary)
{
    QFont font;
    font.setFamilies(families(familyForWeight(primary, style.weight)));
    // Scaled at the time of the call, so a font built before a text size change keeps its old
    // size.
    font.setPixelSize(DisplayPreferences::px(style.size));
    font.setWeight(QFont::Weight(style.weight));
    return font;
}

}  // namespace oravel
