/*
 * A check box tied to the shared DisplayPreferences: it reads the stored choice once, at
 * construction, and writes each later toggle straight back.
 */
#include "theme/reduce_motion_switch.h"

#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"

#include <QEvent>

namespace oravel {

ReduceMotionSwitch::ReduceMotionSwitch(QWidget* parent)
    : QCheckBox(parent)
{
    setObjectName(QStringLiteral("ReduceMotionSwitch"));
    setText(i18n("display.reduceMotion"));
    setChecked(DisplayPreferences::instance().reduceMotionChosen());
    // Connected after setChecked(), so showing the stored choice does not write it back.
    connect(this, &QCheckBox::toggled, this, [](bool on) { DisplayPreferences::instance().setReduceMotion(on); });
}

void ReduceMotionSwitch::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setText(i18n("display.reduceMotion"));
    QCheckBox::changeEvent(event);
}

}  // namespace oravel
