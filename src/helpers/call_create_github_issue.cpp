/*
 * Packs the title and description into a map of named arguments and waits for one server function
 * call, whose result is not passed on.
 */
#include "helpers/call_create_github_issue.h"

#include "app/platform_services.h"
#include "platform/backend/functions_service.h"

#include <QVariantMap>

namespace oravel {

QCoro::Task<> callCreateGitHubIssue(QString title, QString description)
{
    QVariantMap arguments{
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), description},
    };
    co_await serverFunctions().call(QStringLiteral("createGitHubIssue"), std::move(arguments));
}

}  // namespace oravel
