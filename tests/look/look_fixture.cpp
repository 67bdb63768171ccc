/*
 * Writes four small translation files into a temporary folder and points the shared Localization
 * at it for as long as the object lives. Create it before the widgets or messages under test.
 */
#include "look_fixture.h"

#include "platform/l10n/localization.h"

#include <QCoreApplication>
#include <QFile>

namespace oravel::testing {

namespace {

void write(const QString& path, const QByteArray& json)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
}

}  // namespace

FixtureTranslations::FixtureTranslations()
{
    write(dir_.filePath("en.json"), R"({
  "appTitle": "ORAVEL",
  "onlyInEnglish": "English fallback",
  "greeting": "{0} meets {1}",
  "files": "{0, plural, one {one file} other {many files}}",
  "general": {"attention": "Attention", "count": "{0, plural, one {# post} other {# posts}}"},
  "buttons": {"ok": "OK"}
})");
    write(dir_.filePath("ar.json"), R"({
  "appTitle": "أورافيل",
  "greeting": "{1} يلتقي {0}",
  "files": "{0, plural, zero {zero} one {one} two {two} few {few} many {many} other {other}}",
  "general": {"attention": "تنبيه"},
  "buttons": {"ok": "حسنا"}
})");
    // Greeting and general are left out, so these keys have no Russian text of their own.
    write(dir_.filePath("ru.json"), R"({
  "appTitle": "ORAVEL",
  "files": "{0, plural, one {one} few {few} many {many} other {other}}"
})");
    write(dir_.filePath("de.json"), R"({
  "appTitle": "Oravel Deutsch",
  "greeting": "{0} trifft {1}"
})");
    // Comes last, when all four files are in place to be read.
    Localization::instance().setTranslationsDir(dir_.path());
}

FixtureTranslations::~FixtureTranslations()
{
    // The temporary folder is a member and still exists while this body runs, so the switch to
    // English happens before it is removed.
    Localization::instance().setLanguage(QStringLiteral("en"));
    Localization::instance().setTranslationsDir(QStringLiteral(":/translations"));
    // Delivers pending language-change events now, not in the middle of the next test.
    QCoreApplication::processEvents();
}

}  // namespace oravel::testing
