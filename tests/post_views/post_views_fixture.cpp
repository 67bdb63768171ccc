/*
 * Builds post documents as value maps in memory for the post view tests and reads them back as
 * typed posts. The small helpers nest: text makes leaf values, fields wraps a document as a map
 * value, and postDocument combines both into a complete published post that readPost can parse.
 */
#include "post_views_fixture.h"

namespace oravel::testing {

core::Value text(const char* value)
{
    return core::Value::string(QString::fromUtf8(value));
}

core::ValueMap document(std::initializer_list<std::pair<const char*, core::Value>> entries)
{
    core::ValueMap map;
    for (const auto& [key, value] : entries)
        map.insert(QString::fromUtf8(key), value);
    return map;
}

core::Value fields(std::initializer_list<std::pair<const char*, core::Value>> entries)
{
    return core::Value::map(document(entries));
}

core::ValueMap postDocument(const char* category, std::initializer_list<std::pair<const char*, core::Value>> extra)
{
    core::ValueMap map = document({{"category", text(category)},
                                   {"title", text("Lights over the bay")},
                                   {"body", text("Three silent lights.")},
                                   {"author", fields({{"id", text("u1")}, {"username", text("ada")}, {"displayName", text("Ada L.")}})},
                                   {"status", text("published")}});
    // The extras go in after the defaults, so a table row can pass a key such as "title" again to
    // replace the default text.
    for (const auto& [key, value] : extra)
        map.insert(QString::fromUtf8(key), value);
    return map;
}

AnyPost readPost(const core::ValueMap& map, const QString& id)
{
    return readAnyPost(id, map);
}

}  // namespace oravel::testing
