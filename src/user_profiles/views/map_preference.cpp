/*
 * Offers the map choices as radio buttons and keeps them in step with the stored preference. A
 * click stores the value through choose(), and syncFromPreference() goes the other way, at
 * construction and at each show event. The button text doubles as the stored value, which is how
 * the two are matched.
 */
#include "user_profiles/views/map_preference.h"

#include "theme/display_preferences.h"
#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "theme/scaled_font.h"
#include "user_profiles/models/map_preferences.h"
#include "views/keyed_label.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int headingSize = 20;

}  // namespace

MapPreference::MapPreference(QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("mapPreference"));
    auto* heading = new KeyedLabel(i18nKey("userProfile.mapPreference"), this);
    heading->setObjectName(QStringLiteral("mapPreferenceHeading"));
    QFont font(Fonts::montserrat);
    font.setPixelSize(DisplayPreferences::px(headingSize));
    font.setWeight(QFont::Black);
    heading->setFont(font);
    ScaledFont::apply(heading, headingSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(heading, 0, Qt::AlignLeading);
    for (const QString& value : {MapPreferences::googleMaps, MapPreferences::appleMaps}) {
        // The value is used untranslated as the text; a translated one would break the comparison
        // in option() and the result of selected().
        auto* option = new QRadioButton(value, this);
        option->setObjectName(value == MapPreferences::googleMaps ? QStringLiteral("googleMapsOption")
                                                                   : QStringLiteral("appleMapsOption"));
        option->setAccessibleName(value);
        group_->addButton(option);
        options_.append(option);
        column->addWidget(option, 0, Qt::AlignLeading);
        // Switching options emits toggled twice, off for the old button and on for the new one;
        // only the latter stores a value.
        connect(option, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                choose(value);
        });
    }
    syncFromPreference();
}

// Returns null when no button carries the value; the caller then leaves the selection as it was.
QRadioButton* MapPreference::option(const QString& value) const
{
    for (QRadioButton* option : options_) {
        if (option->text() == value)
            return option;
    }
    return nullptr;
}

QString MapPreference::selected() const
{
    QAbstractButton* checked = group_->checkedButton();
    return checked ? checked->text() : QString();
}

// Skips the write when the value is already stored, as happens when syncFromPreference() checks a
// button.
void MapPreference::choose(const QString& value)
{
    if (MapPreferences::value() != value)
        MapPreferences::saveToPreferences(value);
}

void MapPreference::syncFromPreference()
{
    if (QRadioButton* current = option(MapPreferences::value())) {
        // Silences the group's signals only. The button's own toggled signal still reaches
        // choose(), which finds the value unchanged.
        const QSignalBlocker blocker(group_);
        current->setChecked(true);
    }
}

// Reads the preference again, since it may have changed while the widget was hidden.
void MapPreference::showEvent(QShowEvent* event)
{
    syncFromPreference();
    QWidget::showEvent(event);
}

}  // namespace oravel
