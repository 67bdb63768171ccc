#pragma once

#include "bundled_look.h"
#include "content/posts/models/any_post.h"
#include "core/value.h"

#include <QString>

#include <initializer_list>
#include <utility>

namespace oravel::testing {

// Value-map shorthands for writing post documents in tables.
core::Value text(const char* value);
core::Value fields(std::initializer_list<std::pair<const char*, core::Value>> entries);
core::ValueMap document(std::initializer_list<std::pair<const char*, core::Value>> entries);

// A post document with a title and a body and whatever else is given; the
// category decides the record it reads as.
core::ValueMap postDocument(const char* category, std::initializer_list<std::pair<const char*, core::Value>> extra = {});
AnyPost readPost(const core::ValueMap& map, const QString& id = QStringLiteral("p1"));

}  // namespace oravel::testing
