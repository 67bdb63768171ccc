#pragma once

#include "linkifiers/link_element.h"
#include "views/link_span.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravel {

// A linkified text as views draw it: the whole shown text, one span per link
// (kind "url", "userTag" or "coordinate"; value the link's url) and the link
// elements themselves, spans[i] belonging to links[i].
struct LinkedText {
    QString text;
    QList<LinkSpan> spans;
    QList<LinkElement> links;

    static LinkedText from(const QList<Element>& elements);
    // Linkifies the text and lays it out.
    static LinkedText of(const QString& text);

    // The link a tapped span stands for; none for a span not of this text.
    std::optional<LinkElement> linkFor(const LinkSpan& span) const;

    friend bool operator==(const LinkedText&, const LinkedText&) = default;
};

}  // namespace oravel
