#pragma once

#include "core/field_path.h"
#include "core/timestamp.h"
#include "core/value.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oravel {

// A record's fields in the order the record writes them. The store keeps an
// unordered map, but log lines and the JSON text kept in the preference store
// show the keys in this order, nested maps included.
class OrderedFields {
public:
    OrderedFields& add(const QString& key, const core::Value& value);
    OrderedFields& add(const QString& key, const OrderedFields& nested);
    // Absent values are written as null, never left out.
    OrderedFields& add(const QString& key, const std::optional<OrderedFields>& nested);
    OrderedFields& add(const QString& key, const QString& text);
    OrderedFields& add(const QString& key, const std::optional<QString>& text);
    // Date-times become store timestamps; an absent or invalid one is null.
    OrderedFields& add(const QString& key, const QDateTime& dateTime);
    OrderedFields& add(const QString& key, const std::optional<QDateTime>& dateTime);
    OrderedFields& add(const QString& key, const std::optional<core::Timestamp>& timestamp);
    OrderedFields& add(const QString& key, const std::optional<QStringList>& texts);

    QStringList keys() const;
    bool isEmpty() const { return entries_.isEmpty(); }

    // The form the document store keeps.
    core::ValueMap toValueMap() const;
    core::Value toValue() const { return core::Value::map(toValueMap()); }
    // The named top-level fields, in the order named, as the changes of an
    // update. Throws std::out_of_range for a key the record does not write.
    QList<QPair<core::FieldPath, core::Value>> changes(const QStringList& keys) const;

    // Compact JSON with the keys in order.
    QString toJsonText() const;
    // "{key: value, key: value}" for log lines.
    QString toText() const;

private:
    struct Entry {
        QString key;
        core::Value value;
        std::shared_ptr<const OrderedFields> nested;  // set when the value is an ordered map
    };
    const Entry* find(const QString& key) const;
    static core::Value valueOf(const Entry& entry);

    QList<Entry> entries_;
};

}  // namespace oravel
