#pragma once

#include "content/models/content.h"

#include <optional>

namespace oravel {

// A member's answer to a response: a Content record that knows its post, its
// parent response and, once read, its own document id. It has no count.
struct Reply : Content {
    QString postId;
    QString responseId;              // the parent response
    std::optional<QString> replyId;  // absent until read from the store

    // Reads a reply document with its id; throws RecordFormatError when its
    // body is not text. A missing or non-text postId or responseId reads as "--".
    static Reply fromJson(const QString& id, const core::ValueMap& map);

    // The Content keys, then postId and responseId.
    OrderedFields toJson() const override;

    friend bool operator==(const Reply&, const Reply&) = default;
};

}  // namespace oravel
