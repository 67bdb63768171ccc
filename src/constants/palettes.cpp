/*
 * Fills the shared colour lists through one helper that turns a hue in degrees into the fraction
 * Qt expects. The lists are built during static initialisation, so another source file must not
 * read them from its own static initialisers, where they may still be empty.
 */
#include "constants/palettes.h"

namespace oravel {

QColor hsl(double hueDegrees, double saturation, double lightness)
{
    // QColor wants the hue as a fraction of a full turn, so 204 degrees becomes about 0.567;
    // saturation and lightness already run from 0 to 1.
    return QColor::fromHslF(float(hueDegrees / 360.0), float(saturation), float(lightness));
}

const QList<QColor> whiteColors{
    hsl(204, 0.05, 0.40), hsl(204, 0.05, 0.60), hsl(204, 0.04, 0.70), hsl(204, 0.04, 0.80),
    hsl(0, 0, 0.85),      hsl(0, 0, 0.90),      hsl(0, 0, 0.95),      hsl(0, 0, 1.0)};

// Lightness rises by 0.02 per entry, so entry 5 has lightness 0.10.
const QList<QColor> blackColors{
    hsl(240, 0.1, 0.00), hsl(240, 0.1, 0.02), hsl(240, 0.1, 0.04), hsl(240, 0.1, 0.06),
    hsl(240, 0.1, 0.08), hsl(240, 0.1, 0.10), hsl(240, 0.1, 0.12)};

const QList<QColor> grayColors{
    hsl(240, 0.09, 0.22), hsl(240, 0.02, 0.31), hsl(240, 0.05, 0.37), hsl(240, 0.06, 0.49),
    hsl(240, 0.06, 0.67), hsl(240, 0.07, 0.70), hsl(240, 0.09, 0.73)};

const QList<QColor> redColors{hsl(0, 0.87, 0.10), hsl(0, 0.87, 0.30), hsl(0, 1.0, 0.60)};

const QList<QColor> blueColors{
    hsl(211, 0.62, 0.27), hsl(211, 0.62, 0.37), hsl(211, 0.62, 0.47), hsl(211, 0.90, 0.47),
    hsl(211, 0.90, 0.77)};

const QList<QColor> yellowColors{
    hsl(180, 1.0, 0.20), hsl(50, 1.0, 0.40), hsl(50, 0.7, 0.50), hsl(50, 1.0, 0.60), hsl(50, 1.0, 0.70)};

}  // namespace oravel
