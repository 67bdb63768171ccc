#pragma once

#include "linkifiers/coordinate_embosser.h"

namespace oravel {

// Finds coordinates with a hemisphere letter before each decimal number, in
// brackets: "(N 40.7128 W 74.0060)".
class CoordinateEmbosserDDM : public CoordinateEmbosser {
protected:
    const QRegularExpression& pattern() const override;
};

}  // namespace oravel
