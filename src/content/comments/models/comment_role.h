#pragma once

#include <QString>

namespace oravel {

// Who the reader is to a comment, which decides its menu: its author (edit,
// delete), the author of the post it is under (collapse or show again), or
// anyone else, signed out included (report).
enum class CommentRole { Own, PostAuthor, Reader };

// The role of the signed-in member (if any) towards a comment by `authorId`.
CommentRole commentRoleOf(const QString& authorId, bool postAuthor);

}  // namespace oravel
