#include "user_profiles/models/user_profile.h"

#include "content/models/field_reader.h"
#include "content/models/json_text.h"
#include "content/models/record_format_error.h"
#include "content/models/value_text.h"
#include "core/schema.h"

namespace oravel {
namespace {

using Kind = core::Value::Kind;

bool readFlag(const core::Value* value)
{
    if (!value || value->isNull())
        return false;
    if (value->kind() == Kind::Boolean)
        return value->toBool();
    const QString text = ValueText::of(*value);
    return text.toLower() == u"true" || text == u"1";
}

// Strict reads: the field must hold one kind (or be absent or null where allowed).
const core::Value& required(const core::ValueMap& map, const QString& key, Kind kind)
{
    const auto it = map.constFind(key);
    if (it == map.cend() || it->kind() != kind) {
        const QString found = it == map.cend() ? QStringLiteral("nothing") : core::kindName(it->kind());
        throw RecordFormatError(key, QStringLiteral("Profile field %1 must be %2, not %3")
                                         .arg(key, core::kindName(kind), found));
    }
    return *it;
}

const core::Value* optional(const core::ValueMap& map, const QString& key, Kind kind)
{
    const auto it = map.constFind(key);
    if (it == map.cend() || it->isNull())
        return nullptr;
    return &required(map, key, kind);
}

std::optional<QString> optionalText(const core::ValueMap& map, const QString& key)
{
    const core::Value* v = optional(map, key, Kind::String);
    return v ? std::optional(v->toString()) : std::nullopt;
}

}  // namespace

UserProfile UserProfile::fromJson(const QString& id, const core::ValueMap& map)
{
    const FieldReader in(map);
    UserProfile profile;
    profile.id = id;
    profile.username = in.textForm(schema::profile::kUsername);
    profile.displayName = in.textForm(schema::profile::kDisplayName);
    profile.status = in.text(schema::profile::kStatus, QString());
    profile.receiveProductUpdates = readFlag(in.find(schema::profile::kReceiveProductUpdates));
    if (const core::ValueMap* progress = in.map(schema::profile::kProgress))
        profile.progress = *progress;
    profile.dateDeleted = in.localDateTime(schema::profile::kDateDeleted);
    return profile;
}

UserProfile UserProfile::fromJsonText(const QString& id, const QString& jsonText)
{
    return fromJson(id, JsonText::readObject(jsonText));
}

UserProfile UserProfile::fromMap(const core::ValueMap& map)
{
    UserProfile profile;
    profile.id = required(map, QStringLiteral("id"), Kind::String).toString();
    profile.username = optionalText(map, schema::profile::kUsername);
    profile.displayName = optionalText(map, schema::profile::kDisplayName);
    profile.status = required(map, schema::profile::kStatus, Kind::String).toString();
    profile.receiveProductUpdates = required(map, schema::profile::kReceiveProductUpdates, Kind::Boolean).toBool();
    if (const core::Value* progress = optional(map, schema::profile::kProgress, Kind::Map))
        profile.progress = progress->toMap();
    return profile;
}

OrderedFields UserProfile::toJson() const
{
    OrderedFields fields;
    fields.add(schema::profile::kUsername, username)
        .add(schema::profile::kDisplayName, displayName)
        .add(schema::profile::kStatus, status)
        .add(schema::profile::kReceiveProductUpdates, core::Value::boolean(receiveProductUpdates))
        .add(schema::profile::kProgress, progress ? core::Value::map(*progress) : core::Value::null());
    return fields;
}

UserProfile UserProfile::copyWith(const std::optional<QString>& displayName,
                                  const std::optional<QString>& username) const
{
    UserProfile copy = *this;
    if (displayName)
        copy.displayName = displayName;
    if (username)
        copy.username = username;
    copy.dateDeleted.reset();
    return copy;
}

}  // namespace oravel
