#pragma once

#include "linkifiers/embosser.h"

namespace oravel {

// What the three coordinate notations share: group 2 is the coordinate
// without its brackets, and the link shows it with them.
class CoordinateEmbosser : public Embosser {
protected:
    void appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const override;
};

}  // namespace oravel
