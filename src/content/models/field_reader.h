#pragma once

#include "core/timestamp.h"
#include "core/value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravel {

// Reads the fields of a stored map leniently: each accessor says what it
// accepts and returns none (or the given fallback) for anything else, so a
// malformed optional field never makes a record unreadable.
class FieldReader {
public:
    explicit FieldReader(const core::ValueMap& map) : map_(map) {}

    // The value under the key, or nullptr when the key is absent.
    const core::Value* find(const QString& key) const;
    // The field's text, or the fallback when it is absent or not text.
    QString text(const QString& key, const QString& fallback) const;
    // The field's text, or none when it is absent or not text.
    std::optional<QString> optionalText(const QString& key) const;
    // Text as it is, any other non-null value as its text form; none when absent or null.
    std::optional<QString> textForm(const QString& key) const;
    // The field if it is an integer; a double such as 3.0 is not one.
    std::optional<qint64> integer(const QString& key) const;
    // The nested map, or nullptr when the field is not a map.
    const core::ValueMap* map(const QString& key) const;
    std::optional<core::Timestamp> timestamp(const QString& key) const;
    // A store timestamp as a local date-time; none for anything else.
    std::optional<QDateTime> localDateTime(const QString& key) const;
    // A list as texts (other items as their text form); none when not a list.
    std::optional<QStringList> textList(const QString& key) const;

    static QDateTime toLocalDateTime(core::Timestamp timestamp);

private:
    const core::ValueMap& map_;
};

}  // namespace oravel
