#include "user_profiles/models/account_removal.h"

#include "app/platform_services.h"
#include "constants/support_mailbox.h"
#include "content/models/store_operation_error.h"
#include "helpers/call_send_mail.h"
#include "platform/backend/account_service.h"
#include "platform/backend/functions_service.h"
#include "platform/l10n/localization.h"

#include <QVariantMap>

namespace oravel {

QCoro::Task<QJsonValue> AccountRemoval::markDeleted(QString uid)
{
    const QVariantMap arguments{{QStringLiteral("uid"), uid}};
    const QString name = QStringLiteral("markProfileAndUsernameAndMediaAsDeleted");
    const QJsonValue answer = co_await serverFunctions().call(name, arguments);
    co_return answer;
}

QCoro::Task<> AccountRemoval::sendDeletedMail()
{
    const auto& user = accountService().currentUser();
    if (!user)
        throw StoreOperationError(QStringLiteral("Must be logged in."));
    // Named copies, not temporaries: see MemberPosts::publishedCount.
    QString to = user->email;
    std::optional<QString> replyTo = SupportMailbox::address();
    QString subject = i18n("emails.accountDeletedEmailSubject");
    QString body = i18n("emails.accountDeletedEmailBody");
    co_await callSendMail(to, replyTo, subject, body);
}

}  // namespace oravel
