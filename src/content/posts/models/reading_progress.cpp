/*
 * Moves the stored progress of one post forward as the reader scrolls. markOpened() reads the
 * profile entry; until that read has ended, advanceTo() only collects the highest value in
 * waiting_, and afterwards it writes whatever exceeds stored_. scrolledTo() feeds milestones into
 * the same path. The page has to call markOpened(), since without it storedKnown_ stays false and
 * milestones are never written.
 */
#include "content/posts/models/reading_progress.h"

#include "app/platform_services.h"
#include "content/models/failure_message.h"
#include "core/schema.h"
#include "helpers/fire_and_forget.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"

#include <QPointer>

#include <algorithm>

namespace oravel {

namespace {

core::ResourcePath profilePath(const QString& uid)
{
    return core::ResourcePath::parse(schema::collection::kUserProfiles).child(uid);
}

}  // namespace

ReadingProgress::ReadingProgress(QString postId, NamedLogger& logger, QObject* parent)
    : QObject(parent)
    , postId_(std::move(postId))
    , logger_(logger)
{
    // With no account service, nobody signed in or an empty post id, uid_ stays unset, and
    // markOpened() and scrolledTo() then do nothing.
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    if (accounts && accounts->currentUser() && !postId_.isEmpty())
        uid_ = accounts->currentUser()->uid;
}

void ReadingProgress::markOpened()
{
    if (uid_)
        fireAndForget(this, markOpenedIfNew());
}

QCoro::Task<> ReadingProgress::markOpenedIfNew()
{
    QPointer<ReadingProgress> self(this);
    // Copied before the wait because the page may close meanwhile: the catch block below uses the
    // logger before self is checked.
    const QString uid = *uid_;
    const QString postId = postId_;
    NamedLogger& logger = logger_;
    std::optional<core::Document> profile;
    bool read = true;
    try {
        profile = co_await documentStore().get(profilePath(uid));
    } catch (const std::exception& error) {
        logger.error(QStringLiteral("Error getting document: ") + FailureMessage::forLog(error));
        read = false;
    }
    if (!self)
        co_return;
    std::optional<double> entry;
    if (profile) {
        const core::Value stored = profile->fields.value(schema::profile::kProgress);
        if (stored.kind() == core::Value::Kind::Map) {
            const core::Value value = stored.toMap().value(postId);
            if (value.kind() == core::Value::Kind::Double || value.kind() == core::Value::Kind::Integer)
                entry = value.toDouble();
            else if (value.kind() != core::Value::Kind::Null)
                entry = 0;  // an entry of another kind is kept as it is: no first-read mark over it
        }
    }
    // Must be set before advanceTo() is called below, or the owed value would go straight back
    // into waiting_.
    storedKnown_ = true;
    stored_ = qMax(stored_, entry.value_or(0));
    // A first read is marked only when nothing is stored and nothing is owed.
    const double owed = !entry && read ? qMax(opened, waiting_) : waiting_;
    // With no entry and 0.4 passed during the read, owed is max(0.2, 0.4) = 0.4, so one write
    // covers both. With 0.6 stored and 0.4 waiting, owed is 0.4 and advanceTo() drops it. After a
    // failed read the 0.2 for opening is not owed.
    waiting_ = 0;
    if (owed > 0)
        advanceTo(owed);
}

void ReadingProgress::advanceTo(double progress)
{
    if (!storedKnown_) {
        waiting_ = qMax(waiting_, progress);
        return;
    }
    if (progress <= stored_)
        return;
    // Raised before the write has ended, so a milestone passed meanwhile is compared with the new
    // value. It is not lowered when the write fails, so the same value is not tried again.
    stored_ = progress;
    fireAndForget(this, write(*uid_, postId_, progress, logger_));
}

// Runs on after the page closed: the write goes out whatever happens to it.
QCoro::Task<> ReadingProgress::write(QString uid, QString postId, double progress, NamedLogger& logger)
{
    core::ValueMap entry{{postId, core::Value::real(progress)}};
    core::ValueMap fields{{QString(schema::profile::kProgress), core::Value::map(entry)}};
    try {
        co_await documentStore().merge(profilePath(uid), fields);
    } catch (const std::exception& error) {
        logger.error(QStringLiteral("Error writing document: ") + FailureMessage::forLog(error));
    }
}

void ReadingProgress::scrolledTo(double fraction)
{
    if (!uid_)
        return;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        // Each milestone counts 0.2 early: a fraction of 0.45 reaches 0.4 (from 0.2) and 0.6 (from
        // 0.4), but not 0.8. A jump to the end takes all open milestones in rising order. The
        // negated comparison also skips a NaN fraction, as 0 / 0 would give.
        if (reached_[i] || !(fraction >= milestones[i] - 0.2))
            continue;
        reached_[i] = true;
        advanceTo(milestones[i]);
    }
}

int ReadingProgress::milestonesReached() const
{
    // Counts milestones passed, including those still waiting or not written because the stored
    // progress was already as high.
    return int(std::count(reached_.cbegin(), reached_.cend(), true));
}

}  // namespace oravel
