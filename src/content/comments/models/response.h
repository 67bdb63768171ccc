#pragma once

#include "content/models/content.h"

#include <optional>

namespace oravel {

// A member's answer to a post: a Content record that knows its post, its own
// document id once read, and the count of replies the store keeps for it.
struct Response : Content {
    QString postId;
    std::optional<QString> responseId;  // absent until read from the store
    std::optional<qint64> replies;      // none unless stored as an integer; never written

    // Reads a response document with its id; throws RecordFormatError when
    // its body is not text. A missing or non-text postId reads as "--".
    static Response fromJson(const QString& id, const core::ValueMap& map);

    // The Content keys, then postId. The document's own id is not stored.
    OrderedFields toJson() const override;

    friend bool operator==(const Response&, const Response&) = default;
};

}  // namespace oravel
