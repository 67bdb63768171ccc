#pragma once

#include <QColor>

namespace oravel {

// Contrast between two opaque colours as the accessibility guidelines define
// it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, from 1 to 21.
class ContrastRatio {
public:
    static double relativeLuminance(const QColor& color);
    static double between(const QColor& a, const QColor& b);
};

}  // namespace oravel
