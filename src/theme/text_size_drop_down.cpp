/*
 * Fills a combo box with one entry per size that DisplayPreferences offers, keeping the percentage
 * as item data and the visible text apart from it, so a language change rewrites labels without
 * touching values. A user's pick goes to the preferences, whose changed signal brings the
 * selection back through showCurrent().
 */
#include "theme/text_size_drop_down.h"

#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "views/current_entry_mark.h"

#include <QEvent>
#include <QLocale>
#include <QSignalBlocker>

namespace oravel {

TextSizeDropDown::TextSizeDropDown(QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("TextSizeDropDown"));
    for (int percent : DisplayPreferences::textSizes())
        addItem(QString(), percent);
    retranslate();
    showCurrent();
    connect(this, &QComboBox::activated, this,
            [this](int index) { DisplayPreferences::instance().setTextSize(itemData(index).toInt()); });
    connect(&DisplayPreferences::instance(), &DisplayPreferences::changed, this, &TextSizeDropDown::showCurrent);
}

void TextSizeDropDown::retranslate()
{
    const QLocale locale;
    setAccessibleName(i18n("display.textSize"));
    setToolTip(i18n("display.textSize"));
    // With an English locale, an item holding 100 gets a label ending in ": 100%".
    for (int i = 0; i < count(); ++i)
        setItemText(i, i18n("display.textSize") + QStringLiteral(": ") + locale.toString(itemData(i).toInt())
                           + locale.percent());
}

void TextSizeDropDown::showCurrent()
{
    // Mirroring the preference must not look like a new selection to listeners. A size missing
    // from the list gives index -1, which leaves nothing selected.
    const QSignalBlocker blocker(this);
    setCurrentIndex(findData(DisplayPreferences::instance().textSize()));
    markCurrentEntry(this);
}

void TextSizeDropDown::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QComboBox::changeEvent(event);
}

}  // namespace oravel
