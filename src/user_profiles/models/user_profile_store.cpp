#include "user_profiles/models/user_profile_store.h"

#include "app/platform_services.h"
#include "content/models/failure_message.h"
#include "content/models/store_operation_error.h"
#include "core/schema.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/document_watch.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("UserProfile"));
}

core::ResourcePath profilePath(const QString& id)
{
    return core::ResourcePath::parse(UserProfileStore::collection).child(id);
}

void requireSignIn()
{
    if (!accountService().currentUser()) {
        logger().info(QStringLiteral("User is null."));
        throw StoreOperationError(QStringLiteral("Must be logged in."));
    }
}

QCoro::Task<> updateField(QString id, QString field, core::Value value)
{
    requireSignIn();
    QList<QPair<core::FieldPath, core::Value>> changes;
    changes.append({core::FieldPath::fromSegments({field}), value});
    try {
        co_await documentStore().update(profilePath(id), changes);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to update userprofile: ") + FailureMessage::forLog(error) + QStringLiteral(", ") + id
                       + QStringLiteral("."));
        throw StoreOperationError(i18n("content.couldNotUpdate", QStringLiteral("userprofile")));
    }
    logger().info(QStringLiteral("UserProfile updated."));
}

}  // namespace

QCoro::Task<std::optional<UserProfile>> UserProfileStore::get(QString id)
{
    const auto document = co_await documentStore().get(profilePath(id));
    if (!document)
        co_return std::nullopt;
    co_return UserProfile::fromJson(document->id(), document->fields);
}

QCoro::Task<> UserProfileStore::add(UserProfile profile)
{
    requireSignIn();
    const QString uid = accountService().currentUser()->uid;
    try {
        co_await documentStore().set(profilePath(uid), profile.toFields());
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to add user profile: ") + FailureMessage::forLog(error) + QStringLiteral(", ")
                       + profile.toString() + QStringLiteral("."));
        throw StoreOperationError(i18n("content.couldNotUpdate", QStringLiteral("userprofile")));
    }
    logger().info(QStringLiteral("UserProfile added."));
}

QCoro::Task<> UserProfileStore::updateDisplayName(QString id, QString displayName)
{
    co_await updateField(id, schema::profile::kDisplayName, core::Value::string(displayName));
}

QCoro::Task<> UserProfileStore::updateReceiveProductUpdates(QString id, bool value)
{
    co_await updateField(id, schema::profile::kReceiveProductUpdates, core::Value::boolean(value));
}

QCoro::Task<std::optional<core::ValueMap>> UserProfileStore::getProgress()
{
    const auto user = accountService().currentUser();
    if (!user)
        co_return std::nullopt;
    const auto document = co_await documentStore().get(profilePath(user->uid));
    if (!document)
        co_return std::nullopt;
    const core::Value progress = document->fields.value(schema::profile::kProgress);
    if (progress.kind() != core::Value::Kind::Map)
        co_return std::nullopt;
    co_return progress.toMap();
}

DocumentWatch* UserProfileStore::watch(const QString& id, QObject* parent)
{
    return new DocumentWatch(documentStore(), documentChanges(), profilePath(id), parent);
}

}  // namespace oravel
