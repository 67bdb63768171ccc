/*
 * Reads the environment on each call; a value that is unset or only blanks falls back to the
 * built-in address.
 */
#include "constants/support_mailbox.h"

#include "oravel/build_config.h"

namespace oravel {

QString SupportMailbox::address()
{
    const QString configured = qEnvironmentVariable("ORAVEL_SUPPORT_ADDRESS").trimmed();
    return configured.isEmpty() ? QString::fromUtf8(build_config::supportAddress) : configured;
}

}  // namespace oravel
