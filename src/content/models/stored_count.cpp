/*
 * Follows one field of one document and reports its count when that changes. The handler is
 * connected in the constructor, before start() sets the watch going.
 */
#include "content/models/stored_count.h"

#include "app/platform_services.h"
#include "platform/backend/document_watch.h"

namespace oravel {

StoredCount::StoredCount(core::ResourcePath document, QString field, QObject* parent)
    : QObject(parent)
    , watch_(new DocumentWatch(documentStore(), documentChanges(), std::move(document), this))
    , field_(std::move(field))
{
    connect(watch_, &DocumentWatch::changed, this, [this](const std::optional<core::Document>& document) {
        std::optional<qint64> read;
        if (document) {
            const core::Value value = document->fields.value(field_);
            // A value of another kind, even a whole double, reads as absent.
            if (value.kind() == core::Value::Kind::Integer)
                read = value.toInteger();
        }
        // Changes to other fields stop here, as does a first read that finds nothing.
        if (read == value_)
            return;
        value_ = read;
        emit changed(value_);
    });
}

void StoredCount::start()
{
    watch_->start();
}

}  // namespace oravel
