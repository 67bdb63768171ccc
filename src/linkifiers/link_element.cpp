/*
 * Gives one set of accessors over the element variants: a visit calls the same-named method of
 * whichever alternative is held, and asLink() narrows an element to a link by copying it.
 */
#include "linkifiers/link_element.h"

namespace oravel {

QString linkText(const LinkElement& link)
{
    return std::visit([](const auto& element) { return QString(element.text()); }, link);
}

QString linkUrl(const LinkElement& link)
{
    return std::visit([](const auto& element) { return QString(element.url()); }, link);
}

QString elementText(const Element& element)
{
    if (const auto* text = std::get_if<TextElement>(&element))
        return text->text;
    // Plain text has returned above, so asLink() has a value here. A link type added to Element
    // needs its own branch there, or this would dereference an empty optional.
    return linkText(*asLink(element));
}

QString toString(const Element& element)
{
    return std::visit([](const auto& alternative) { return alternative.toString(); }, element);
}

std::optional<LinkElement> asLink(const Element& element)
{
    if (const auto* url = std::get_if<UrlElement>(&element))
        return LinkElement(*url);
    if (const auto* tag = std::get_if<UserTagElement>(&element))
        return LinkElement(*tag);
    if (const auto* coordinate = std::get_if<CoordinateElement>(&element))
        return LinkElement(*coordinate);
    return std::nullopt;
}

}  // namespace oravel
