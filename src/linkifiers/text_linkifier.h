#pragma once

#include "linkifiers/link_element.h"

#include <QList>
#include <QString>

namespace oravel {

// Cuts a text into plain-text and link elements: web links first, then
// member tags, then the three coordinate notations, each recogniser seeing
// only the text the earlier ones left plain.
class TextLinkifier {
public:
    // An empty text gives no elements.
    static QList<Element> linkify(const QString& text);
};

}  // namespace oravel
