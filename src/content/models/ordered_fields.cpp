/*
 * Collects keys and values in the order they are added and renders them as a store map, a list of
 * field changes, JSON or log text. The add overloads reduce their input to a stored value, with
 * null for an absent one, so the key is still written. Nested sets stay nested until output, which
 * lets both text forms keep their inner order.
 */
#include "content/models/ordered_fields.h"

#include "content/models/json_text.h"
#include "content/models/value_text.h"

#include <stdexcept>

namespace oravel {

OrderedFields& OrderedFields::add(const QString& key, const core::Value& value)
{
    // Nothing checks for a repeated key: find would return the first entry while both text forms
    // print each one. Add a key only once.
    entries_.append({key, value, nullptr});
    return *this;
}

OrderedFields& OrderedFields::add(const QString& key, const OrderedFields& nested)
{
    // The nested set is copied into a shared constant object. Later changes to the caller's set do
    // not reach it, and copies of this record can share it.
    entries_.append({key, {}, std::make_shared<const OrderedFields>(nested)});
    return *this;
}

OrderedFields& OrderedFields::add(const QString& key, const std::optional<OrderedFields>& nested)
{
    return nested ? add(key, *nested) : add(key, core::Value::null());
}

OrderedFields& OrderedFields::add(const QString& key, const QString& text)
{
    return add(key, core::Value::string(text));
}

OrderedFields& OrderedFields::add(const QString& key, const std::optional<QString>& text)
{
    return text ? add(key, *text) : add(key, core::Value::null());
}

OrderedFields& OrderedFields::add(const QString& key, const QDateTime& dateTime)
{
    // An invalid date-time is stored as null, just like an absent one.
    if (!dateTime.isValid())
        return add(key, core::Value::null());
    return add(key, core::Value::timestamp(core::Timestamp::fromDateTime(dateTime)));
}

OrderedFields& OrderedFields::add(const QString& key, const std::optional<QDateTime>& dateTime)
{
    return dateTime ? add(key, *dateTime) : add(key, core::Value::null());
}

OrderedFields& OrderedFields::add(const QString& key, const std::optional<core::Timestamp>& timestamp)
{
    return add(key, timestamp ? core::Value::timestamp(*timestamp) : core::Value::null());
}

OrderedFields& OrderedFields::add(const QString& key, const std::optional<QStringList>& texts)
{
    // No list is stored as null, but an empty list as an empty array, so the two stay distinct.
    if (!texts)
        return add(key, core::Value::null());
    core::ValueArray values;
    for (const QString& text : *texts)
        values << core::Value::string(text);
    return add(key, core::Value::array(values));
}

QStringList OrderedFields::keys() const
{
    QStringList result;
    for (const Entry& entry : entries_)
        result << entry.key;
    return result;
}

core::Value OrderedFields::valueOf(const Entry& entry)
{
    // The value beside a nested set is only a default, so reading entry.value directly would lose
    // the nested fields.
    return entry.nested ? entry.nested->toValue() : entry.value;
}

const OrderedFields::Entry* OrderedFields::find(const QString& key) const
{
    for (const Entry& entry : entries_) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

core::ValueMap OrderedFields::toValueMap() const
{
    core::ValueMap map;
    for (const Entry& entry : entries_)
        map.insert(entry.key, valueOf(entry));
    return map;
}

QList<QPair<core::FieldPath, core::Value>> OrderedFields::changes(const QStringList& keys) const
{
    QList<QPair<core::FieldPath, core::Value>> result;
    for (const QString& key : keys) {
        const Entry* entry = find(key);
        // An unknown key throws rather than being skipped, so a misspelt name cannot silently
        // leave a change unsaved.
        if (!entry)
            throw std::out_of_range("record does not write the field " + key.toStdString());
        // The key is passed as one segment, not as a dotted path. A nested set is given as its
        // whole value, not field by field.
        result.append({core::FieldPath::fromSegments({key}), valueOf(*entry)});
    }
    return result;
}

QString OrderedFields::toJsonText() const
{
    QStringList parts;
    for (const Entry& entry : entries_) {
        // Recursing on the nested set itself keeps its key order; going through a value map would
        // leave the order to that map.
        const QString value = entry.nested ? entry.nested->toJsonText() : JsonText::write(entry.value);
        parts << JsonText::quote(entry.key) + QLatin1Char(':') + value;
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString OrderedFields::toText() const
{
    QStringList parts;
    for (const Entry& entry : entries_) {
        // Keys are not quoted or escaped here, as in {a: 1, b: 2}, so this form is for reading and
        // not for parsing back.
        const QString value = entry.nested ? entry.nested->toText() : ValueText::of(entry.value);
        parts << entry.key + QStringLiteral(": ") + value;
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace oravel
