#pragma once

#include <QColor>
#include <QString>

namespace oravel {

// One role of the type scale: size in logical pixels, weight (100-900), line
// height as a multiple of the size (0 = the font's own), and colour.
struct TextStyle {
    int size = 14;
    int weight = 400;
    double lineHeight = 0;
    QColor color;
};

}  // namespace oravel
