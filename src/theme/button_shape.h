#pragma once

#include <QColor>

namespace oravel {

// How one kind of push button is drawn: fill, label colour, inner padding and
// corner radius in logical pixels.
struct ButtonShape {
    QColor background;
    QColor text;
    int padding = 14;
    int radius = 8;
};

}  // namespace oravel
