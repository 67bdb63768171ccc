#pragma once

#include <QColor>
#include <QList>

namespace oravel {

// The six small colour palettes both themes are built from, indexed from 0.
// Colours are defined in HSL; screens refer to them only through theme tokens.
QColor hsl(double hueDegrees, double saturation, double lightness);

extern const QList<QColor> whiteColors;
extern const QList<QColor> blackColors;
extern const QList<QColor> grayColors;
extern const QList<QColor> redColors;
extern const QList<QColor> blueColors;
// Entry 0 (hue 180) is the light theme's link colour in post bodies; entry 1 the dark theme's.
extern const QList<QColor> yellowColors;

}  // namespace oravel
