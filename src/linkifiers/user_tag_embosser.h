#pragma once

#include "linkifiers/embosser.h"

namespace oravel {

// Finds member tags: "@" and a name of word characters (full stops and "!"
// only between them), not directly after a word character or another "@".
class UserTagEmbosser : public Embosser {
protected:
    const QRegularExpression& pattern() const override;
    void appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const override;
};

}  // namespace oravel
