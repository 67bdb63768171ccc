/*
 * Joins the shown texts of the elements into one string and records where each link lies in it, so
 * that a tapped span leads back to its link element.
 */
#include "linkifiers/linked_text.h"

#include "linkifiers/text_linkifier.h"

namespace oravel {

namespace {

QString kindOf(const LinkElement& link)
{
    if (std::holds_alternative<UrlElement>(link))
        return QStringLiteral("url");
    if (std::holds_alternative<UserTagElement>(link))
        return QStringLiteral("userTag");
    return QStringLiteral("coordinate");
}

}  // namespace

LinkedText LinkedText::from(const QList<Element>& elements)
{
    LinkedText linked;
    for (const Element& element : elements) {
        const QString shown = elementText(element);
        if (const std::optional<LinkElement> link = asLink(element)) {
            // Runs before the text is appended, so the current size is the link's start: "Hi "
            // followed by "@ann" gives 3 and 4.
            linked.spans.append({int(linked.text.size()), int(shown.size()), kindOf(*link), linkUrl(*link)});
            linked.links.append(*link);
        }
        linked.text += shown;
    }
    return linked;
}

LinkedText LinkedText::of(const QString& text)
{
    return from(TextLinkifier::linkify(text));
}

std::optional<LinkElement> LinkedText::linkFor(const LinkSpan& span) const
{
    // from() appends to both lists together, so a span's index is also its link's; an unknown span
    // gives -1.
    const qsizetype index = spans.indexOf(span);
    if (index < 0)
        return std::nullopt;
    return links.at(index);
}

}  // namespace oravel
