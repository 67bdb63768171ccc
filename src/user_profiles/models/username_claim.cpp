#include "user_profiles/models/username_claim.h"

#include "app/platform_services.h"
#include "content/models/store_operation_error.h"
#include "core/schema.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"

namespace oravel {

namespace {

core::ResourcePath claimPath(const QString& name)
{
    return core::ResourcePath::fromSegments({schema::collection::kUsernames, UsernameClaim::documentId(name)});
}

}  // namespace

QCoro::Task<bool> UsernameClaim::isFree(QString name)
{
    const core::ResourcePath path = claimPath(name);
    const auto held = co_await documentStore().get(path);
    co_return !held.has_value();
}

QCoro::Task<QString> UsernameClaim::claim(QString name, QString displayName)
{
    const auto& user = accountService().currentUser();
    if (!user)
        throw StoreOperationError(QStringLiteral("Must be logged in."));
    const QString trimmed = name.trimmed();
    const auto profile = core::ResourcePath::fromSegments({schema::collection::kUserProfiles, user->uid});
    QList<QPair<core::FieldPath, core::Value>> fields{
        {core::FieldPath::fromSegments({schema::profile::kUsername}), core::Value::string(trimmed)}};
    if (!displayName.trimmed().isEmpty())
        fields.append({core::FieldPath::fromSegments({schema::profile::kDisplayName}),
                       core::Value::string(displayName.trimmed())});
    QList<core::Write> writes{
        core::Write::create(claimPath(trimmed), {{schema::usernameClaim::kUserId, core::Value::string(user->uid)}}),
        core::Write::update(profile, fields),
    };
    co_await documentStore().commit(writes);
    co_return trimmed;
}

}  // namespace oravel
