#pragma once

#include "linkifiers/coordinate_embosser.h"

namespace oravel {

// Finds degrees-minutes-seconds coordinates in brackets:
// "(40°26'46"N 79°58'56"W)". Logs the two halves of every match.
class CoordinateEmbosserDMS : public CoordinateEmbosser {
protected:
    const QRegularExpression& pattern() const override;
    void appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const override;
};

}  // namespace oravel
