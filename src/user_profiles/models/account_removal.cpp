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
    QVariantMap arguments{{QStringLiteral("uid"), uid}};
    co_return co_await serverFunctions().call(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), std::move(arguments));
}

QCoro::Task<> AccountRemoval::sendDeletedMail()
{
    const auto& user = accountService().currentUser();
    if (!user)
        throw StoreOperationError(QStringLiteral("Must be logged in."));
    co_await callSendMail(user->email, SupportMailbox::address(), i18n("emails.accountDeletedEmailSubject"),
                          i18n("emails.accountDeletedEmailBody"));
}

}  // namespace oravel
