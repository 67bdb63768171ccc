/*
 * Fetches the reading progress in the background and shares the result through one object. Both
 * factories end in finish(), which stores the answer and then signals. A card should look at
 * isDone() before it waits for ready(), because the signal may already have fired.
 */
#include "content/posts/models/progress_lookup.h"

#include "helpers/fire_and_forget.h"
#include "platform/log/named_logger.h"
#include "user_profiles/models/user_profile_store.h"

#include <QPointer>

#include <exception>

namespace oravel {

QSharedPointer<ProgressLookup> ProgressLookup::start()
{
    QSharedPointer<ProgressLookup> lookup(new ProgressLookup);
    fireAndForget(lookup.data(), lookup->read());  // guarded against the lookup going away
    return lookup;
}

QSharedPointer<ProgressLookup> ProgressLookup::finished(std::optional<core::ValueMap> value)
{
    QSharedPointer<ProgressLookup> lookup(new ProgressLookup);
    // ready() fires here before the caller has the object, so nobody can be connected to it yet.
    lookup->finish(std::move(value));
    return lookup;
}

QCoro::Task<> ProgressLookup::read()
{
    QPointer<ProgressLookup> self(this);
    std::optional<core::ValueMap> value;
    try {
        value = co_await UserProfileStore::getProgress();
    } catch (const std::exception& e) {
        // An empty bar is all the reader loses.
        NamedLogger::get(QStringLiteral("PostCard")).warning(QStringLiteral("Could not read reading progress: ") + QString::fromUtf8(e.what()));
    }
    // The last card may have dropped the lookup during the wait; the QPointer is null then and no
    // member may be touched.
    if (self)
        self->finish(std::move(value));
}

void ProgressLookup::finish(std::optional<core::ValueMap> value)
{
    // The value and the flag are set before the signal, so slots already see the final state.
    value_ = std::move(value);
    done_ = true;
    emit ready();
}

double ProgressLookup::progressOf(const QString& postId) const
{
    if (!value_)
        return 0;
    const auto entry = value_->constFind(postId);
    if (entry == value_->constEnd() || entry->kind() != core::Value::Kind::Double)
        return 0;
    return entry->toDouble();
}

}  // namespace oravel
