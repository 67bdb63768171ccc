/*
 * Builds the record error, converting the message to UTF-8 for what().
 */
#include "content/models/record_format_error.h"

namespace oravel {

RecordFormatError::RecordFormatError(const QString& field, const QString& message)
    : std::runtime_error(message.toStdString())
    , field_(field)
{
}

}  // namespace oravel
