/*
 * Serialises one reason field by field, wrapping the tick state as a boolean value while the three
 * texts are added as they are.
 */
#include "constants/moderation_reason.h"

namespace oravel {

OrderedFields ModerationReason::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("label"), label)
        .add(QStringLiteral("value"), value)
        .add(QStringLiteral("selected"), core::Value::boolean(selected))
        .add(QStringLiteral("explanation"), explanation);
    return fields;
}

}  // namespace oravel
