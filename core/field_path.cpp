/*
 * Turns field path text into segments and back, and reads, sets or removes the value a path leads
 * to inside nested maps. Parsing ends in fromSegments(), which holds the limits on segments, so
 * paths built from text and from lists obey the same rules. Changes to nested maps work on copies,
 * which are put back level by level as the recursion returns.
 */
#include "core/field_path.h"

#include "core/error.h"

namespace oravel::core {
namespace {

// Only ASCII letters, digits and underscores count as plain, with no leading digit; toString()
// quotes everything else.
bool isPlainSegment(const QString& s) {
  if (s.isEmpty() || s[0].isDigit()) return false;
  for (QChar c : s) {
    if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
  }
  return true;
}

Error badPath(const QString& text, const char* why) {
  return Error::invalidArgument(QStringLiteral("Invalid field path \"%1\": %2").arg(text, QLatin1String(why)));
}

// Needs index to be within segments. Setting a.b to 1 in {a: 5} finds no map at a, starts from an
// empty one and leaves {a: {b: 1}}.
void assignInto(ValueMap& fields, const QStringList& segments, qsizetype index, const Value& value) {
  const QString& key = segments[index];
  if (index + 1 == segments.size()) {
    fields.insert(key, value);
    return;
  }
  ValueMap child = fields.value(key).toMap();  // a non-map is replaced
  assignInto(child, segments, index + 1, value);
  fields.insert(key, Value::map(std::move(child)));
}

// Returns whether something was removed. On false the callers up the chain skip writing their
// copies back, so the fields stay untouched. A map that loses its last entry stays behind as an
// empty map.
bool eraseFrom(ValueMap& fields, const QStringList& segments, qsizetype index) {
  auto it = fields.find(segments[index]);
  if (it == fields.end()) return false;
  if (index + 1 == segments.size()) {
    fields.erase(it);
    return true;
  }
  if (it->kind() != Value::Kind::Map) return false;
  ValueMap child = it->toMap();
  if (!eraseFrom(child, segments, index + 1)) return false;
  *it = Value::map(std::move(child));
  return true;
}

}  // namespace

FieldPath FieldPath::parse(const QString& text) {
  QStringList segments;
  QString current;
  // quoted is true between the backticks; wasQuoted stays true until the next dot, so that nothing
  // but a dot or the end may follow the closing backtick.
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'\\') {
        // A backslash inside quotes takes the next character literally, which lets a segment
        // contain a backtick or a backslash.
        if (++i == text.size()) throw badPath(text, "dangling escape");
        current += text[i];
      } else if (c == u'`') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == u'`') {
      if (!current.isEmpty() || wasQuoted) throw badPath(text, "misplaced quote");
      quoted = wasQuoted = true;
    } else if (c == u'.') {
      if (current.isEmpty() && !wasQuoted) throw badPath(text, "empty segment");
      segments.append(current);
      current.clear();
      wasQuoted = false;
    } else {
      if (wasQuoted) throw badPath(text, "text after a quoted segment");
      current += c;
    }
  }
  if (quoted) throw badPath(text, "unterminated quote");
  // The last segment has no dot after it, so it is checked and added here; "a." fails at this
  // point. An empty pair of backticks gets past this check but is refused by fromSegments().
  if (current.isEmpty() && !wasQuoted) throw badPath(text, "empty segment");
  segments.append(current);
  return fromSegments(segments);
}

FieldPath FieldPath::fromSegments(const QStringList& segments) {
  if (segments.isEmpty()) throw Error::invalidArgument(QStringLiteral("Field paths must not be empty"));
  if (segments.size() > kMaxSegments)
    throw Error::invalidArgument(QStringLiteral("Field paths may have at most %1 segments").arg(kMaxSegments));
  for (const auto& s : segments) {
    if (s.isEmpty()) throw Error::invalidArgument(QStringLiteral("Field path segments must not be empty"));
  }
  FieldPath p;
  p.segments_ = segments;
  return p;
}

bool FieldPath::isPrefixOf(const FieldPath& other) const {
  if (segments_.size() > other.segments_.size()) return false;
  for (qsizetype i = 0; i < segments_.size(); ++i) {
    if (segments_[i] != other.segments_[i]) return false;
  }
  return true;
}

QString FieldPath::toString() const {
  QStringList parts;
  for (const auto& s : segments_) {
    if (isPlainSegment(s)) {
      parts.append(s);
    } else {
      QString escaped = s;
      // Backslashes are doubled first; in the other order, the ones added before backticks would
      // be doubled too and parse() would read a different segment.
      escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'`', QStringLiteral("\\`"));
      parts.append(u'`' + escaped + u'`');
    }
  }
  return parts.join(u'.');
}

std::optional<Value> FieldPath::lookup(const ValueMap& fields) const {
  const ValueMap* current = &fields;
  for (qsizetype i = 0; i < segments_.size(); ++i) {
    auto it = current->constFind(segments_[i]);
    if (it == current->constEnd()) return std::nullopt;
    if (i + 1 == segments_.size()) return *it;
    if (it->kind() != Value::Kind::Map) return std::nullopt;
    // Steps down by pointer into the nested map, so no level is copied on the way.
    current = &it->toMap();
  }
  return std::nullopt;
}

void FieldPath::assign(ValueMap& fields, const Value& value) const { assignInto(fields, segments_, 0, value); }

void FieldPath::erase(ValueMap& fields) const { eraseFrom(fields, segments_, 0); }

}  // namespace oravel::core
