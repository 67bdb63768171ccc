/*
 * Offers the theme modes in a combo box whose entries carry the ThemeMode value as item data. A
 * pick goes to the notifier, and its themeModeChanged signal leads back to showCurrent(), so the
 * selection also follows mode changes made elsewhere.
 */
#include "theme/theme_drop_down.h"

#include "helpers/fire_and_forget.h"
#include "platform/l10n/localization.h"
#include "theme/theme_change_notifier.h"
#include "views/current_entry_mark.h"

#include <QEvent>
#include <QSignalBlocker>

namespace oravel {

ThemeDropDown::ThemeDropDown(ThemeChangeNotifier& notifier, QWidget* parent)
    : QComboBox(parent)
    , notifier_(notifier)
{
    setObjectName(QStringLiteral("ThemeDropDown"));
    // This order must match the fixed indexes in retranslate(): index 2 holds ThemeMode::Dark and
    // gets the dark label there.
    for (ThemeMode mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark})
        addItem(QString(), int(mode));
    retranslate();
    showCurrent();
    // The activated signal comes from user interaction only, so setCurrentIndex() in showCurrent()
    // cannot trigger another update.
    connect(this, &QComboBox::activated, this, [this](int index) {
        fireAndForget(this, notifier_.updateThemeMode(ThemeMode(itemData(index).toInt())));
    });
    connect(&notifier_, &ThemeChangeNotifier::themeModeChanged, this, &ThemeDropDown::showCurrent);
}

void ThemeDropDown::retranslate()
{
    setAccessibleName(i18n("display.theme"));
    setItemText(0, i18n("themes.systemTheme"));
    setItemText(1, i18n("themes.lightTheme"));
    setItemText(2, i18n("themes.darkTheme"));
}

void ThemeDropDown::showCurrent()
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(findData(int(notifier_.mode())));
    markCurrentEntry(this);
}

void ThemeDropDown::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QComboBox::changeEvent(event);
}

}  // namespace oravel
