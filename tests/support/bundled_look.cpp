/*
 * Puts the localization and theme singletons into a fixed English, light state and registers the
 * bundled fonts; the destructor resets language and theme but leaves the fonts and the
 * translations folder in place.
 */
#include "bundled_look.h"

#include "platform/l10n/localization.h"
#include "theme/fonts.h"
#include "theme/theme.h"

#include <QLocale>

namespace oravel::testing {

BundledLook::BundledLook()
{
    Fonts::registerBundled();
    Localization::instance().setTranslationsDir(QStringLiteral(":/translations"));
    Localization::instance().initialize(nullptr, QLocale(QLocale::English));
    Theme::instance().apply(lightThemeData());
}

BundledLook::~BundledLook()
{
    Localization::instance().setLanguage(QStringLiteral("en"));
    Theme::instance().apply(lightThemeData());
}

}  // namespace oravel::testing
