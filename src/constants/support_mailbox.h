#pragma once

#include <QString>

namespace oravel {

// The address of the site team's mailbox: configured at build time, and
// overridden at run time by ORAVEL_SUPPORT_ADDRESS, the variable the
// embedded backend reads too, so both agree on which address is the team's.
class SupportMailbox {
public:
    static QString address();
};

}  // namespace oravel
