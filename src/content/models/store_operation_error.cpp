/*
 * Turns an exception into text, with the status name and a colon in front for core errors, found
 * by dynamic_cast.
 */
#include "content/models/store_operation_error.h"

#include "core/error.h"

namespace oravel {

QString StoreOperationError::describe(const std::exception& error)
{
    if (const auto* storeError = dynamic_cast<const core::Error*>(&error))
        return storeError->statusName() + QStringLiteral(": ") + storeError->message();
    return QString::fromUtf8(error.what());
}

}  // namespace oravel
