/*
 * Runs the text through five recognisers in turn, each pass working on the element list the one
 * before it returned.
 */
#include "linkifiers/text_linkifier.h"

#include "linkifiers/coordinate_embosser_dd.h"
#include "linkifiers/coordinate_embosser_ddm.h"
#include "linkifiers/coordinate_embosser_dms.h"
#include "linkifiers/url_embosser.h"
#include "linkifiers/user_tag_embosser.h"

#include <array>

namespace oravel {

QList<Element> TextLinkifier::linkify(const QString& text)
{
    if (text.isEmpty())
        return {};
    static const UrlEmbosser urls;
    static const UserTagEmbosser tags;
    static const CoordinateEmbosserDD decimalDegrees;
    static const CoordinateEmbosserDDM degreesAndMinutes;
    static const CoordinateEmbosserDMS degreesMinutesSeconds;
    // The order matters: a web link with "/@ann" in its path is taken whole by the first pass, so
    // the second finds no member tag to cut out of it.
    static const std::array<const Embosser*, 5> inOrder{&urls, &tags, &decimalDegrees, &degreesAndMinutes,
                                                        &degreesMinutesSeconds};

    QList<Element> elements{TextElement{text}};
    for (const Embosser* embosser : inOrder)
        elements = embosser->emboss(elements);
    return elements;
}

}  // namespace oravel
