/*
 * Builds store paths and derives new ones, admitting no segment that fails validateId. Parsing
 * splits the text and hands the pieces to fromSegments, while child checks just the one segment it
 * adds, since the others passed earlier. Results are fresh copies, and the require methods return
 * the path itself so that calls can be chained.
 */
#include "core/resource_path.h"

#include "core/error.h"

namespace oravel::core {

void ResourcePath::validateId(const QString& id) {
  if (id.isEmpty()) throw Error::invalidArgument(QStringLiteral("Path segments must not be empty"));
  if (id == u"." || id == u"..") throw Error::invalidArgument(QStringLiteral("Path segment \"%1\" is not allowed").arg(id));
  // Without the length test "__", "___" and "____" would match as well; "__a__" has five
  // characters and is refused.
  if (id.size() > 4 && id.startsWith(u"__") && id.endsWith(u"__"))
    throw Error::invalidArgument(QStringLiteral("Path segment \"%1\" is reserved").arg(id));
  // The limit counts UTF-8 bytes, not characters: 751 two-byte letters make 1502 bytes and are
  // refused.
  if (id.toUtf8().size() > kMaxIdBytes)
    throw Error::invalidArgument(QStringLiteral("Path segments must be at most %1 bytes").arg(kMaxIdBytes));
  if (id.contains(u'/')) throw Error::invalidArgument(QStringLiteral("Ids must not contain \"/\""));
}

ResourcePath ResourcePath::parse(const QString& path) {
  // Splitting an empty string would give one empty segment, which validateId refuses, so the root
  // is returned first.
  if (path.isEmpty()) return {};
  return fromSegments(path.split(u'/'));
}

ResourcePath ResourcePath::fromSegments(const QStringList& segments) {
  if (segments.size() > kMaxSegments)
    throw Error::invalidArgument(QStringLiteral("Paths may have at most %1 segments").arg(kMaxSegments));
  for (const auto& s : segments) validateId(s);
  ResourcePath p;
  p.segments_ = segments;
  return p;
}

ResourcePath ResourcePath::parent() const {
  ResourcePath p = *this;
  // The root is its own parent.
  if (!p.segments_.isEmpty()) p.segments_.removeLast();
  return p;
}

ResourcePath ResourcePath::child(const QString& segment) const {
  validateId(segment);
  ResourcePath p = *this;
  p.segments_.append(segment);
  if (p.segments_.size() > kMaxSegments)
    throw Error::invalidArgument(QStringLiteral("Paths may have at most %1 segments").arg(kMaxSegments));
  return p;
}

const ResourcePath& ResourcePath::requireDocument() const {
  if (!isDocument()) throw Error::invalidArgument(QStringLiteral("\"%1\" is not a document path").arg(toString()));
  return *this;
}

const ResourcePath& ResourcePath::requireCollection() const {
  if (!isCollection()) throw Error::invalidArgument(QStringLiteral("\"%1\" is not a collection path").arg(toString()));
  return *this;
}

}  // namespace oravel::core
