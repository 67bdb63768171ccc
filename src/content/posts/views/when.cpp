/*
 * Derives a subtitle from a story's date and time, once, at construction; the empty optional that
 * other posts give is what hides it.
 */
#include "content/posts/views/when.h"

namespace oravel {

When::When(const AnyPost& post, QWidget* parent)
    : Subtitle(QString(), parent)
{
    setObjectName(QStringLiteral("When"));
    setTextOrHide(textFor(post));
}

std::optional<QString> When::textFor(const AnyPost& post)
{
    if (const auto* story = std::get_if<Story>(&post))
        return textFor(story->experience.datetime);
    return std::nullopt;
}

QString When::textFor(const DescriptionDateTime& datetime)
{
    // Without a date, a known time is left out too.
    if (!datetime.date)
        return datetime.description;
    if (!datetime.time)
        return *datetime.date;
    return *datetime.date + QStringLiteral(" | ") + datetime.time->toString();
}

}  // namespace oravel
