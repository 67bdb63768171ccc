/*
 * Holds a widget's font at a design size through a child object that works out the pixel size
 * again whenever DisplayPreferences reports a change.
 */
#include "theme/scaled_font.h"

#include "theme/display_preferences.h"

#include <QWidget>

namespace oravel {

void ScaledFont::apply(QWidget* widget, double designSize)
{
    // One keeper per widget: a second call changes the size it keeps.
    if (auto* kept = widget->findChild<ScaledFont*>(QString(), Qt::FindDirectChildrenOnly)) {
        kept->designSize_ = designSize;
        kept->rescale();
        return;
    }
    (new ScaledFont(widget, designSize))->rescale();
}

ScaledFont::ScaledFont(QWidget* widget, double designSize)
    : QObject(widget)
    , widget_(widget)
    , designSize_(designSize)
{
    // The keeper is the widget's child and is deleted with it, which also ends this connection.
    connect(&DisplayPreferences::instance(), &DisplayPreferences::changed, this, &ScaledFont::rescale);
}

void ScaledFont::rescale()
{
    QFont font = widget_->font();
    const int pixels = DisplayPreferences::px(designSize_);
    if (font.pixelSize() == pixels)
        return;
    // Only the size changes in this copy of the current font.
    font.setPixelSize(pixels);
    widget_->setFont(font);
}

}  // namespace oravel
