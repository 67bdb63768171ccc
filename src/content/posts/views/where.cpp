/*
 * Derives a subtitle from a story's place, once, at construction, going from the country down to
 * the smallest part known.
 */
#include "content/posts/views/where.h"

namespace oravel {

namespace {
const QString separator = QStringLiteral(" > ");
}  // namespace

Where::Where(const AnyPost& post, QWidget* parent)
    : Subtitle(QString(), parent)
{
    setObjectName(QStringLiteral("Where"));
    setTextOrHide(textFor(post));
}

std::optional<QString> Where::textFor(const AnyPost& post)
{
    if (const auto* story = std::get_if<Story>(&post))
        return textFor(story->experience.placeaddress);
    return std::nullopt;
}

QString Where::textFor(const DescriptionPlaceAddress& placeaddress)
{
    if (!placeaddress.place)
        return placeaddress.description;
    const Place& place = *placeaddress.place;
    // The description is not used here, even when a locality is known.
    if (!place.country)
        return {};
    if (!place.locality)
        return *place.country;
    // France, Paris and Montmartre give "France > Paris > Montmartre"; a sublocality without a
    // locality never gets this far.
    QString text = *place.country + separator + *place.locality;
    if (place.sublocality)
        text += separator + *place.sublocality;
    return text;
}

}  // namespace oravel
