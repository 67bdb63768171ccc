#pragma once

#include <QString>
#include <QStringList>

namespace oravel::core {

// A slash-separated path inside the store: an odd number of segments names a
// collection ("posts/abc/responses"), an even number a document
// ("posts/abc"); the empty path is the root. Built only through `parse` or
// `child`, so every segment is a valid id.
class ResourcePath {
 public:
  ResourcePath() = default;

  // Splits and validates; throws Error(INVALID_ARGUMENT) on an empty,
  // reserved ("__x__", ".", "..") or overlong segment.
  static ResourcePath parse(const QString& path);
  static ResourcePath fromSegments(const QStringList& segments);
  // Throws when `id` is not a valid document or collection id.
  static void validateId(const QString& id);

  bool isRoot() const { return segments_.isEmpty(); }
  bool isDocument() const { return !segments_.isEmpty() && segments_.size() % 2 == 0; }
  bool isCollection() const { return segments_.size() % 2 == 1; }

  const QStringList& segments() const { return segments_; }
  // Last segment: the document id or the collection id.
  QString lastSegment() const { return segments_.isEmpty() ? QString() : segments_.last(); }
  ResourcePath parent() const;
  ResourcePath child(const QString& segment) const;
  QString toString() const { return segments_.join(u'/'); }

  // Throws INVALID_ARGUMENT unless the path names a document / a collection.
  const ResourcePath& requireDocument() const;
  const ResourcePath& requireCollection() const;

  friend bool operator==(const ResourcePath&, const ResourcePath&) = default;

  static constexpr int kMaxSegments = 100;
  static constexpr int kMaxIdBytes = 1500;

 private:
  QStringList segments_;
};

}  // namespace oravel::core
