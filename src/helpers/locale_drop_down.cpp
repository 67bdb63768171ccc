/*
 * Offers the supported languages as entries that show a title and carry the code as data. A choice
 * goes to Localization, whose languageChanged signal comes back to showCurrent().
 */
#include "helpers/locale_drop_down.h"

#include "helpers/lang_title.h"
#include "platform/l10n/localization.h"
#include "views/current_entry_mark.h"

#include <QSignalBlocker>

namespace oravel {

LocaleDropDown::LocaleDropDown(QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("LocaleDropDown"));
    for (const QString& code : Localization::locales())
        addItem(getLangTitle(code), code);
    showCurrent();
    // activated fires only when the user picks an entry, so the index set in showCurrent() does
    // not set the language again.
    connect(this, &QComboBox::activated, this, [this](int index) {
        Localization::instance().setLanguage(itemData(index).toString());
    });
    connect(&Localization::instance(), &Localization::languageChanged, this, &LocaleDropDown::showCurrent);
}

void LocaleDropDown::showCurrent()
{
    const QSignalBlocker blocker(this);
    // Named in the language now in force, like the rest of the menu.
    setAccessibleName(i18n("display.language"));
    // A language that is not in the list gives index -1, which leaves no entry selected.
    setCurrentIndex(findData(Localization::instance().currentLanguage()));
    markCurrentEntry(this);
}

}  // namespace oravel
