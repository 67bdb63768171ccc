#pragma once

#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

// The soft delete of a member's account, done by the server: the profile,
// the username and the member's media are marked deleted and can be brought
// back by signing in within the retention period.
class AccountRemoval {
public:
    // Calls the deletion function for the member; returns what it answered.
    static QCoro::Task<QJsonValue> markDeleted(QString uid);
    // The mail that confirms the deletion, to the signed-in member.
    static QCoro::Task<> sendDeletedMail();
};

}  // namespace oravel
