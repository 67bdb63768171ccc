#pragma once

#include "linkifiers/embosser.h"

namespace oravel {

// Finds web links ("http://", "https://" or "www." and what follows up to
// white space). A closing punctuation mark at the end stays plain text, and
// links without a scheme get "https://".
class UrlEmbosser : public Embosser {
protected:
    const QRegularExpression& pattern() const override;
    void appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const override;
};

}  // namespace oravel
