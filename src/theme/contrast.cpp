/*
 * Rates how well two colours stand apart by turning each into a luminance and comparing the two.
 */
#include "theme/contrast.h"

#include <algorithm>
#include <cmath>

namespace oravel {

namespace {

// Undoes the sRGB curve for a channel from 0 to 1: 0.5 becomes about 0.214.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double ContrastRatio::relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio::between(const QColor& a, const QColor& b)
{
    // The lighter colour goes on top, so the order of arguments does not matter; white and black
    // give 1.05 / 0.05 = 21.
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace oravel
