#pragma once

#include "linkifiers/coordinate_element.h"
#include "linkifiers/text_element.h"
#include "linkifiers/url_element.h"
#include "linkifiers/user_tag_element.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace oravel {

// A tappable part of a text, and any part of a linkified text.
using LinkElement = std::variant<UrlElement, UserTagElement, CoordinateElement>;
using Element = std::variant<TextElement, UrlElement, UserTagElement, CoordinateElement>;

// What a link shows and what a tap acts on.
QString linkText(const LinkElement& link);
QString linkUrl(const LinkElement& link);

// The shown text of any element, its log form, and the link it is (if any).
QString elementText(const Element& element);
QString toString(const Element& element);
std::optional<LinkElement> asLink(const Element& element);

}  // namespace oravel
