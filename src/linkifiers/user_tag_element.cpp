/*
 * Holds a member tag as written; its log form prints the tag twice, as target and as text.
 */
#include "linkifiers/user_tag_element.h"

namespace oravel {

UserTagElement::UserTagElement(QString tag)
    : tag_(std::move(tag))
{
}

QString UserTagElement::toString() const
{
    return QStringLiteral("UserTagElement: '") + tag_ + QStringLiteral("' (") + tag_ + u')';
}

}  // namespace oravel
