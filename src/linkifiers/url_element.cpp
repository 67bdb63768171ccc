/*
 * Keeps a link's target and its shown text as separate strings.
 */
#include "linkifiers/url_element.h"

namespace oravel {

// url_ is declared first, so it is copied before text_ moves the argument away; swapping the
// members would break this.
UrlElement::UrlElement(QString url)
    : url_(url)
    , text_(std::move(url))
{
}

UrlElement::UrlElement(QString url, QString text)
    : url_(std::move(url))
    , text_(std::move(text))
{
}

QString UrlElement::toString() const
{
    return QStringLiteral("LinkElement: '") + url_ + QStringLiteral("' (") + text_ + u')';
}

}  // namespace oravel
