#pragma once

#include <qcoro/qcorotask.h>

namespace oravel {

// The member's session as records see it; the ways to sign out.
class MemberSession {
public:
    // The explicit sign-out and account deletion. Before the first wait the
    // member is gone everywhere: the account service forgets them (answers
    // still on the way are dropped), the whole preference store is cleared
    // and the in-memory profile is back to its default. The map choice in
    // memory stays for this run. Completes once the kept session has been
    // cleared too; callers that need not know may let it run.
    static QCoro::Task<> signOut();
    // Leaving a sign-in or sign-up that did not go through (verification
    // cancelled, an account past its restoring time): the account service
    // forgets the member and their kept profile goes, but the device's
    // choices (theme, language, map) and drafts stay.
    static QCoro::Task<> leave();
};

}  // namespace oravel
