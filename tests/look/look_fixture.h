#pragma once

#include <QString>
#include <QTemporaryDir>

namespace oravel::testing {

// Points the localization facility at a small folder of translation files
// written by the test (en, ar, ru, de) and puts everything back afterwards:
// the bundled files and English.
class FixtureTranslations {
public:
    FixtureTranslations();
    ~FixtureTranslations();

    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace oravel::testing
