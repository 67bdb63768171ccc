/*
 * Looks up fields in a borrowed map and returns them only if they have the requested kind. The
 * typed accessors check the kind before converting, so a wrong kind reads like an absent field.
 * The reader holds a reference, and find and map return pointers to stored values, so the source
 * map must outlive them and stay unchanged meanwhile.
 */
#include "content/models/field_reader.h"

#include "content/models/value_text.h"

namespace oravel {

using Kind = core::Value::Kind;

const core::Value* FieldReader::find(const QString& key) const
{
    const auto it = map_.constFind(key);
    // A stored null gives a pointer to a null value; nullptr means only that the key is absent.
    return it == map_.cend() ? nullptr : &it.value();
}

QString FieldReader::text(const QString& key, const QString& fallback) const
{
    // A stored empty text is returned as it is; it does not trigger the fallback.
    return optionalText(key).value_or(fallback);
}

std::optional<QString> FieldReader::optionalText(const QString& key) const
{
    const core::Value* v = find(key);
    if (!v || v->kind() != Kind::String)
        return std::nullopt;
    return v->toString();
}

std::optional<QString> FieldReader::textForm(const QString& key) const
{
    const core::Value* v = find(key);
    if (!v || v->isNull())
        return std::nullopt;
    return ValueText::of(*v);
}

std::optional<qint64> FieldReader::integer(const QString& key) const
{
    const core::Value* v = find(key);
    if (!v || v->kind() != Kind::Integer)
        return std::nullopt;
    return v->toInteger();
}

const core::ValueMap* FieldReader::map(const QString& key) const
{
    const core::Value* v = find(key);
    return v && v->kind() == Kind::Map ? &v->toMap() : nullptr;
}

std::optional<core::Timestamp> FieldReader::timestamp(const QString& key) const
{
    const core::Value* v = find(key);
    if (!v || v->kind() != Kind::Timestamp)
        return std::nullopt;
    return v->toTimestamp();
}

std::optional<QDateTime> FieldReader::localDateTime(const QString& key) const
{
    const std::optional<core::Timestamp> t = timestamp(key);
    if (!t)
        return std::nullopt;
    return toLocalDateTime(*t);
}

std::optional<QStringList> FieldReader::textList(const QString& key) const
{
    const core::Value* v = find(key);
    if (!v || v->kind() != Kind::Array)
        return std::nullopt;
    QStringList texts;
    // Items that are not text are converted rather than dropped, so positions and length match the
    // stored list. An empty list gives an empty result, not none.
    for (const core::Value& item : v->toArray())
        texts << ValueText::of(item);
    return texts;
}

QDateTime FieldReader::toLocalDateTime(core::Timestamp timestamp)
{
    return timestamp.toDateTime().toLocalTime();
}

}  // namespace oravel
