#pragma once

#include <qcoro/qcorotask.h>

namespace oravel {

// The member's session as records see it; the one way to sign out.
class MemberSession {
public:
    // Before the first wait the member is gone everywhere: the account
    // service forgets them (answers still on the way are dropped), the whole
    // preference store is cleared and the in-memory profile and map
    // preference are back to their defaults. Completes once the kept session
    // has been cleared too; callers that need not know may let it run.
    static QCoro::Task<> signOut();
};

}  // namespace oravel
