#pragma once

#include "linkifiers/coordinate_embosser.h"

namespace oravel {

// Finds decimal-degree coordinates in brackets: "(40.7128, -74.0060)".
class CoordinateEmbosserDD : public CoordinateEmbosser {
protected:
    const QRegularExpression& pattern() const override;
};

}  // namespace oravel
