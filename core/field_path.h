#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/value.h"

namespace oravel::core {

// A path to a (possibly nested) field of a document: `author.id`. Segments
// that are not plain identifiers are written between backticks
// (`a.`my-field``), as field paths are on the wire.
class FieldPath {
 public:
  FieldPath() = default;
  // Throws Error(INVALID_ARGUMENT) on an empty path, an empty segment, an
  // unterminated quote or more than kMaxSegments segments.
  static FieldPath parse(const QString& text);
  static FieldPath fromSegments(const QStringList& segments);
  // The pseudo-field of a document's name, usable in filters and orderings.
  static FieldPath documentName() { return fromSegments({QStringLiteral("__name__")}); }

  const QStringList& segments() const { return segments_; }
  bool isDocumentName() const { return segments_.size() == 1 && segments_[0] == u"__name__"; }
  bool isPrefixOf(const FieldPath& other) const;
  // Canonical text: plain segments as they are, others quoted.
  QString toString() const;

  // The value at this path, if every step exists and is a map.
  std::optional<Value> lookup(const ValueMap& fields) const;
  // Sets the value, creating (or replacing non-map) intermediate maps.
  void assign(ValueMap& fields, const Value& value) const;
  // Removes the field; a missing field is not an error.
  void erase(ValueMap& fields) const;

  friend bool operator==(const FieldPath&, const FieldPath&) = default;
  friend bool operator<(const FieldPath& a, const FieldPath& b) { return a.segments_ < b.segments_; }

  static constexpr int kMaxSegments = 20;

 private:
  QStringList segments_;
};

}  // namespace oravel::core
