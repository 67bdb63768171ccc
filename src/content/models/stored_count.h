#pragma once

#include "core/resource_path.h"

#include <QObject>
#include <QString>

#include <optional>

namespace oravel {

class DocumentWatch;

// One count kept in a stored document's field (a post's responses, a
// response's replies), followed as the store changes: the totals are kept
// from counter shards after the counted items land, so a count read once
// with its list soon falls behind it.
class StoredCount : public QObject {
    Q_OBJECT
public:
    StoredCount(core::ResourcePath document, QString field, QObject* parent = nullptr);

    void start();
    // Absent until read, or when the document or field is missing.
    std::optional<qint64> value() const { return value_; }

signals:
    void changed(std::optional<qint64> value);

private:
    DocumentWatch* watch_;
    QString field_;
    std::optional<qint64> value_;
};

}  // namespace oravel
