/*
 * Translates between REST JSON and the store's own values, documents, queries and writes. Decoding
 * runs top down: a public decoder checks the outer object, then hands each part to a helper in the
 * unnamed namespace, and the first broken rule throws through fail, so a caller gets a complete
 * result or none. Values recurse through decodeValueAt, which carries a depth count to bound
 * nesting. The encoders mirror this without validating shapes, and both directions share the enum
 * name tables. No state is kept between calls.
 */
#include "core/rest_codec.h"

#include <cmath>
#include <limits>

#include "core/error.h"

namespace oravel::core {
namespace {

// The position of a name is its number in the protocol and also its value in Query::Operator:
// "EQUAL" sits at index 5, and Operator::Equal is 5. Decoding casts the index to the enum and
// encoding indexes with the enum, so reordering either side alone changes the meaning of queries.
const QStringList kFieldOps = {"OPERATOR_UNSPECIFIED", "LESS_THAN", "LESS_THAN_OR_EQUAL", "GREATER_THAN",
                               "GREATER_THAN_OR_EQUAL", "EQUAL", "NOT_EQUAL", "ARRAY_CONTAINS", "IN",
                               "ARRAY_CONTAINS_ANY", "NOT_IN"};
const QStringList kCompositeOps = {"OPERATOR_UNSPECIFIED", "AND", "OR"};
// Number 1 has no operator; the empty entry keeps the later names at their own numbers, and
// decodeEnum refuses it.
const QStringList kUnaryOps = {"OPERATOR_UNSPECIFIED", "", "IS_NAN", "IS_NULL", "IS_NOT_NAN", "IS_NOT_NULL"};
// Indexed by Query::Direction in the same way as kFieldOps is by Query::Operator.
const QStringList kDirections = {"DIRECTION_UNSPECIFIED", "ASCENDING", "DESCENDING"};
const QStringList kServerValues = {"SERVER_VALUE_UNSPECIFIED", "REQUEST_TIME"};

// Because it is marked as not returning, value-returning decoders can end with a call to it and
// need no dummy return after it.
[[noreturn]] void fail(const QString& message) { throw Error::invalidArgument(message); }

// A missing key reads as an undefined value, which is no object either, so this also enforces that
// a required part is present. requireString does the same for text.
QJsonObject requireObject(const QJsonValue& v, const QString& what) {
  if (!v.isObject()) fail(QStringLiteral("%1 must be an object").arg(what));
  return v.toObject();
}

QString requireString(const QJsonValue& v, const QString& what) {
  if (!v.isString()) fail(QStringLiteral("%1 must be a string").arg(what));
  return v.toString();
}

// Turns a misspelled or unsupported key into an error, where ignoring it could silently change
// what a query or write does.
void rejectUnknownKeys(const QJsonObject& o, const QStringList& known, const QString& what) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (!known.contains(it.key())) fail(QStringLiteral("Unknown field \"%1\" in %2").arg(it.key(), what));
  }
}

// An enum given by name or by number; 0 ("unspecified") is refused.
int decodeEnum(const QJsonValue& v, const QStringList& names, const QString& what) {
  // Stays at -1 for a wrong type, an unknown name or a fraction such as 1.5, and the range check
  // below then refuses it.
  int index = -1;
  if (v.isString()) {
    index = names.indexOf(v.toString());
    if (index < 0) {
      bool ok = false;
      // A number may also arrive as text, so "5", 5 and "EQUAL" all give index 5 in kFieldOps.
      index = v.toString().toInt(&ok);
      if (!ok) index = -1;
    }
  } else if (v.isDouble() && v.toDouble() == std::floor(v.toDouble())) {
    index = static_cast<int>(v.toDouble());
  }
  // The range tests must come before names[index], as they keep the lookup inside the list.
  if (index <= 0 || index >= names.size() || names[index].isEmpty()) fail(QStringLiteral("Invalid %1").arg(what));
  return index;
}

// Text can carry the full 64-bit range. A JSON number is held as a double here, so it is accepted
// only when whole and no larger than 2^53 in magnitude, beyond which neighbouring integers share
// one double. Anything else, including text that overflows, drops through to the error.
qint64 decodeInteger(const QJsonValue& v, const QString& what) {
  if (v.isString()) {
    bool ok = false;
    const qint64 i = v.toString().toLongLong(&ok);
    if (ok) return i;
  } else if (v.isDouble()) {
    const double d = v.toDouble();
    if (d == std::floor(d) && std::abs(d) <= 9007199254740992.0) return static_cast<qint64>(d);
  }
  fail(QStringLiteral("%1 must be a 64-bit integer").arg(what));
}

// Only the three special values may be text; a quoted number such as "1.5" is refused.
double decodeDouble(const QJsonValue& v, const QString& what) {
  if (v.isDouble()) return v.toDouble();
  if (v.isString()) {
    const QString s = v.toString();
    if (s == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == u"Infinity") return std::numeric_limits<double>::infinity();
    if (s == u"-Infinity") return -std::numeric_limits<double>::infinity();
  }
  fail(QStringLiteral("%1 must be a number").arg(what));
}

// JSON numbers cannot express NaN or the infinities, so they travel as the strings that
// decodeDouble accepts.
QJsonValue encodeDouble(double d) {
  if (std::isnan(d)) return QStringLiteral("NaN");
  if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return d;
}

// Declared ahead because decodeFieldsAt and decodeArray call it for their elements, and it calls
// them for maps and arrays.
Value decodeValueAt(const QJsonValue& json, int depth);

// Missing or null fields mean an empty map. The depth given is that of the values inside the map,
// so the caller has already counted the map itself.
ValueMap decodeFieldsAt(const QJsonValue& json, int depth) {
  if (json.isUndefined() || json.isNull()) return {};
  const QJsonObject o = requireObject(json, QStringLiteral("fields"));
  ValueMap fields;
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (it.key().isEmpty()) fail(QStringLiteral("Field names must not be empty"));
    fields.insert(it.key(), decodeValueAt(it.value(), depth));
  }
  return fields;
}

Value decodeArray(const QJsonValue& json, int depth) {
  const QJsonObject o = requireObject(json, QStringLiteral("arrayValue"));
  rejectUnknownKeys(o, {"values"}, QStringLiteral("arrayValue"));
  ValueArray values;
  const QJsonValue list = o.value(QStringLiteral("values"));
  // An absent list is an empty array, matching encodeValue, which leaves "values" out when there
  // are no elements.
  if (!list.isUndefined() && !list.isArray()) fail(QStringLiteral("arrayValue.values must be an array"));
  for (const auto& element : list.toArray()) {
    Value v = decodeValueAt(element, depth);
    // Only direct nesting is refused; an array may hold a map that holds another array.
    if (v.kind() == Value::Kind::Array) fail(QStringLiteral("Arrays cannot directly contain arrays"));
    values.append(std::move(v));
  }
  return Value::array(std::move(values));
}

Value decodeGeoPoint(const QJsonValue& json) {
  const QJsonObject o = requireObject(json, QStringLiteral("geoPointValue"));
  rejectUnknownKeys(o, {"latitude", "longitude"}, QStringLiteral("geoPointValue"));
  // An omitted coordinate counts as 0.
  const double lat = o.contains(u"latitude") ? decodeDouble(o.value(u"latitude"), QStringLiteral("latitude")) : 0;
  const double lng = o.contains(u"longitude") ? decodeDouble(o.value(u"longitude"), QStringLiteral("longitude")) : 0;
  // Written as negated range tests so that NaN, which decodeDouble lets in and which fails every
  // comparison, is refused too.
  if (!(lat >= -90 && lat <= 90) || !(lng >= -180 && lng <= 180)) fail(QStringLiteral("Geo point out of range"));
  return Value::geoPoint(lat, lng);
}

Value decodeValueAt(const QJsonValue& json, int depth) {
  const QJsonObject o = requireObject(json, QStringLiteral("A value"));
  // The single key is the type tag, so an empty object or two tags leave the type undecided. This
  // check also makes reading o.begin() valid.
  if (o.size() != 1) fail(QStringLiteral("A value must have exactly one kind, found %1").arg(o.size()));
  const QString kind = o.begin().key();
  const QJsonValue v = o.begin().value();
  if (kind == u"nullValue") {
    // Null may be given as JSON null, or as its enum name or number, "NULL_VALUE" or 0.
    if (!v.isNull() && v != QJsonValue(QStringLiteral("NULL_VALUE")) && v != QJsonValue(0))
      fail(QStringLiteral("nullValue must be null"));
    return Value::null();
  }
  if (kind == u"booleanValue") {
    if (!v.isBool()) fail(QStringLiteral("booleanValue must be true or false"));
    return Value::boolean(v.toBool());
  }
  if (kind == u"integerValue") return Value::integer(decodeInteger(v, kind));
  if (kind == u"doubleValue") return Value::real(decodeDouble(v, kind));
  if (kind == u"timestampValue") {
    const auto t = Timestamp::parse(requireString(v, kind));
    if (!t) fail(QStringLiteral("Invalid timestampValue \"%1\"").arg(v.toString()));
    return Value::timestamp(*t);
  }
  if (kind == u"stringValue") return Value::string(requireString(v, kind));
  if (kind == u"bytesValue") {
    // Decoding aborts at the first bad character; the default mode would skip it and yield
    // different bytes.
    const auto decoded = QByteArray::fromBase64Encoding(requireString(v, kind).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) fail(QStringLiteral("bytesValue must be base64"));
    return Value::bytes(*decoded);
  }
  if (kind == u"referenceValue") {
    const QString name = requireString(v, kind);
    // Called for its checks alone: the name must be well formed and lead to a document. The full
    // name is what gets stored, which is why encodeValue writes it without going through
    // encodeName.
    RestCodec::decodeName(name).requireDocument();
    return Value::reference(name);
  }
  if (kind == u"geoPointValue") return decodeGeoPoint(v);
  // Placed after the scalar kinds so that a scalar may still sit inside the deepest container.
  // Counting starts at 0 in decodeValue, so containers at depths 0 to 19 pass, and the
  // twenty-first nested one arrives at depth 20 and is refused. This also bounds the recursion.
  if (depth >= RestCodec::kMaxDepth)
    fail(QStringLiteral("Values may nest at most %1 maps or arrays deep").arg(RestCodec::kMaxDepth));
  if (kind == u"arrayValue") return decodeArray(v, depth + 1);
  if (kind == u"mapValue") {
    const QJsonObject m = requireObject(v, kind);
    rejectUnknownKeys(m, {"fields"}, kind);
    return Value::map(decodeFieldsAt(m.value(u"fields"), depth + 1));
  }
  fail(QStringLiteral("Unknown value kind \"%1\"").arg(kind));
}

void requireDocumentName(const ResourcePath& p) { p.requireDocument(); }

Query::Filter decodeFieldFilter(const QJsonObject& o) {
  rejectUnknownKeys(o, {"field", "op", "value"}, QStringLiteral("fieldFilter"));
  Query::Filter f;
  f.field = FieldPath::parse(requireString(requireObject(o.value(u"field"), QStringLiteral("field")).value(u"fieldPath"),
                                           QStringLiteral("fieldPath")));
  f.op = static_cast<Query::Operator>(decodeEnum(o.value(u"op"), kFieldOps, QStringLiteral("filter operator")));
  f.value = RestCodec::decodeValue(o.value(u"value"));
  return f;
}

// Rewrites a unary test as an ordinary comparison, so the rest of the program needs no separate
// filter type. IS_NULL becomes Equal with null, and IS_NOT_NAN becomes NotEqual with NaN. Encoding
// such a query therefore yields a fieldFilter, not a unaryFilter.
Query::Filter decodeUnaryFilter(const QJsonObject& o) {
  rejectUnknownKeys(o, {"field", "op"}, QStringLiteral("unaryFilter"));
  Query::Filter f;
  f.field = FieldPath::parse(requireString(requireObject(o.value(u"field"), QStringLiteral("field")).value(u"fieldPath"),
                                           QStringLiteral("fieldPath")));
  const int op = decodeEnum(o.value(u"op"), kUnaryOps, QStringLiteral("unary operator"));
  // In kUnaryOps 2 and 4 are the NaN tests, while 2 and 3 are the positive ones, hence the split
  // at 3 below.
  const bool isNan = op == 2 || op == 4;
  f.value = isNan ? Value::real(std::numeric_limits<double>::quiet_NaN()) : Value::null();
  f.op = op <= 3 ? Query::Operator::Equal : Query::Operator::NotEqual;
  return f;
}

// Flattens a filter tree into one list, which keeps its meaning because AND is the only connective
// allowed: AND(a, AND(b, c)) appends a, b, c in that order. An AND with no members adds nothing.
void decodeFilter(const QJsonValue& json, QList<Query::Filter>& out, int depth) {
  // The outermost filter has depth 0, so a field filter may lie under at most eight nested
  // composites.
  if (depth > 8) fail(QStringLiteral("Filters nest too deep"));
  const QJsonObject o = requireObject(json, QStringLiteral("where"));
  if (o.size() != 1) fail(QStringLiteral("A filter must have exactly one kind"));
  const QString kind = o.begin().key();
  const QJsonObject body = requireObject(o.begin().value(), kind);
  if (kind == u"fieldFilter") {
    out.append(decodeFieldFilter(body));
  } else if (kind == u"unaryFilter") {
    out.append(decodeUnaryFilter(body));
  } else if (kind == u"compositeFilter") {
    rejectUnknownKeys(body, {"op", "filters"}, kind);
    if (decodeEnum(body.value(u"op"), kCompositeOps, QStringLiteral("composite operator")) != 1)
      fail(QStringLiteral("Only AND composite filters are supported"));
    const QJsonValue filters = body.value(u"filters");
    if (!filters.isArray()) fail(QStringLiteral("compositeFilter.filters must be an array"));
    for (const auto& f : filters.toArray()) decodeFilter(f, out, depth + 1);
  } else {
    fail(QStringLiteral("Unknown filter kind \"%1\"").arg(kind));
  }
}

// Accepts both a bare number and the wrapped form, so 10 and {"value": 10} give the same count.
qint64 decodeCount(const QJsonValue& v, const QString& what) {
  const QJsonValue inner = v.isObject() ? v.toObject().value(u"value") : v;
  const qint64 n = decodeInteger(inner, what);
  if (n < 0) fail(QStringLiteral("%1 must not be negative").arg(what));
  return n;
}

QJsonObject fieldReference(const FieldPath& p) { return {{"fieldPath", p.toString()}}; }

FieldTransform decodeTransform(const QJsonValue& json) {
  const QJsonObject o = requireObject(json, QStringLiteral("fieldTransform"));
  FieldTransform t;
  t.field = FieldPath::parse(requireString(o.value(u"fieldPath"), QStringLiteral("fieldPath")));
  // fieldPath is known to be present by now, so two keys in total mean exactly one transform kind
  // beside it.
  if (o.size() != 2) fail(QStringLiteral("A field transform must have exactly one kind"));
  for (auto it = o.begin(); it != o.end(); ++it) {
    const QString k = it.key();
    if (k == u"fieldPath") continue;
    if (k == u"increment" || k == u"maximum" || k == u"minimum") {
      t.kind = k == u"increment" ? FieldTransform::Kind::Increment
                                 : (k == u"maximum" ? FieldTransform::Kind::Maximum : FieldTransform::Kind::Minimum);
      t.operand = RestCodec::decodeValue(it.value());
      if (!t.operand.isNumber()) fail(QStringLiteral("%1 needs a number").arg(k));
    } else if (k == u"setToServerValue") {
      // Called only to validate: REQUEST_TIME is the sole value that passes, so the returned index
      // carries no information.
      decodeEnum(it.value(), kServerValues, QStringLiteral("server value"));
      t.kind = FieldTransform::Kind::RequestTime;
    } else if (k == u"appendMissingElements" || k == u"removeAllFromArray") {
      t.kind = k == u"appendMissingElements" ? FieldTransform::Kind::AppendMissingElements
                                             : FieldTransform::Kind::RemoveAllFromArray;
      // The protocol gives these two a bare array body, {"values": [...]}. Wrapping it as an
      // arrayValue lets decodeValue apply its usual element and depth rules.
      t.operand = RestCodec::decodeValue(QJsonObject{{"arrayValue", it.value()}});
    } else {
      fail(QStringLiteral("Unknown field transform \"%1\"").arg(k));
    }
  }
  return t;
}

QJsonObject encodeTransform(const FieldTransform& t) {
  QJsonObject o{{"fieldPath", t.field.toString()}};
  switch (t.kind) {
    case FieldTransform::Kind::Increment: o["increment"] = RestCodec::encodeValue(t.operand); break;
    case FieldTransform::Kind::Maximum: o["maximum"] = RestCodec::encodeValue(t.operand); break;
    case FieldTransform::Kind::Minimum: o["minimum"] = RestCodec::encodeValue(t.operand); break;
    case FieldTransform::Kind::RequestTime: o["setToServerValue"] = QStringLiteral("REQUEST_TIME"); break;
    case FieldTransform::Kind::AppendMissingElements:
      // Strips the arrayValue tag again, the reverse of the wrapping done in decodeTransform.
      o["appendMissingElements"] = RestCodec::encodeValue(t.operand)["arrayValue"];
      break;
    case FieldTransform::Kind::RemoveAllFromArray:
      o["removeAllFromArray"] = RestCodec::encodeValue(t.operand)["arrayValue"];
      break;
  }
  return o;
}

Precondition decodePrecondition(const QJsonValue& json) {
  Precondition p;
  // Without currentDocument both conditions stay unset and the write is unconditional.
  if (json.isUndefined()) return p;
  const QJsonObject o = requireObject(json, QStringLiteral("currentDocument"));
  rejectUnknownKeys(o, {"exists", "updateTime"}, QStringLiteral("currentDocument"));
  if (o.contains(u"exists")) {
    if (!o.value(u"exists").isBool()) fail(QStringLiteral("currentDocument.exists must be true or false"));
    p.exists = o.value(u"exists").toBool();
  }
  if (o.contains(u"updateTime")) {
    p.updateTime = Timestamp::parse(requireString(o.value(u"updateTime"), QStringLiteral("updateTime")));
    if (!p.updateTime) fail(QStringLiteral("Invalid currentDocument.updateTime"));
  }
  // Tests whether each condition was given, not its value, so "exists": false together with an
  // updateTime is refused as well.
  if (p.exists && p.updateTime) fail(QStringLiteral("currentDocument allows one condition only"));
  return p;
}

}  // namespace

QString DatabaseName::documentsRoot() const {
  return QStringLiteral("projects/%1/databases/%2/documents").arg(project, database);
}

QJsonObject RestCodec::encodeValue(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return {{"nullValue", QJsonValue::Null}};
    case Value::Kind::Boolean: return {{"booleanValue", v.toBool()}};
    // Written as text because a JSON number read as a double would lose digits above 2^53;
    // decodeInteger reads it back exactly.
    case Value::Kind::Integer: return {{"integerValue", QString::number(v.toInteger())}};
    case Value::Kind::Double: return {{"doubleValue", encodeDouble(v.toDouble())}};
    case Value::Kind::Timestamp: return {{"timestampValue", v.toTimestamp().toString()}};
    case Value::Kind::String: return {{"stringValue", v.toString()}};
    case Value::Kind::Bytes: return {{"bytesValue", QString::fromLatin1(v.toBytes().toBase64())}};
    case Value::Kind::Reference: return {{"referenceValue", v.toString()}};
    case Value::Kind::GeoPoint:
      return {{"geoPointValue", QJsonObject{{"latitude", encodeDouble(v.toGeoPoint().latitude)},
                                            {"longitude", encodeDouble(v.toGeoPoint().longitude)}}}};
    case Value::Kind::Array: {
      QJsonArray values;
      for (const auto& e : v.toArray()) values.append(encodeValue(e));
      return {{"arrayValue", values.isEmpty() ? QJsonObject{} : QJsonObject{{"values", values}}}};
    }
    case Value::Kind::Map: return {{"mapValue", QJsonObject{{"fields", encodeFields(v.toMap())}}}};
    // Leaves the switch for the error below. Increments are sent by encodeTransform, which encodes
    // their operand as a plain number.
    case Value::Kind::Increment: break;
  }
  fail(QStringLiteral("An increment is not a storable value; send it as a field transform"));
}

Value RestCodec::decodeValue(const QJsonValue& json) { return decodeValueAt(json, 0); }

QJsonObject RestCodec::encodeFields(const ValueMap& fields) {
  QJsonObject o;
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) o.insert(it.key(), encodeValue(*it));
  return o;
}

// Starts at 1 because the field map itself counts as a level, just as a mapValue at depth 0 hands
// depth 1 to its fields. A field's value can therefore nest at most 19 containers.
ValueMap RestCodec::decodeFields(const QJsonValue& json) { return decodeFieldsAt(json, 1); }

QString RestCodec::encodeName(const DatabaseName& db, const ResourcePath& path) {
  // The root gets no trailing slash, since decodeName would read one as an empty segment and
  // refuse it.
  return path.isRoot() ? db.documentsRoot() : db.documentsRoot() + u'/' + path.toString();
}

ResourcePath RestCodec::decodeName(const QString& name, DatabaseName* db) {
  const QStringList parts = name.split(u'/');
  // The size test comes first and guards the indexing after it. Five parts are the fixed prefix,
  // so "projects/p/databases/d/documents" alone leaves no segments and decodes to the root.
  if (parts.size() < 5 || parts[0] != u"projects" || parts[2] != u"databases" || parts[4] != u"documents" ||
      parts[1].isEmpty() || parts[3].isEmpty())
    fail(QStringLiteral("Invalid resource name \"%1\"").arg(name.left(200)));
  // Filled in before the path segments are validated, so the caller's object may have changed even
  // when this call throws.
  if (db) *db = {parts[1], parts[3]};
  return ResourcePath::fromSegments(parts.mid(5));
}

QJsonObject RestCodec::encodeDocument(const DatabaseName& db, const Document& doc) {
  return {{"name", encodeName(db, doc.path)},
          {"fields", encodeFields(doc.fields)},
          {"createTime", doc.createTime.toString()},
          {"updateTime", doc.updateTime.toString()}};
}

// The name and both times are optional and keep the Document defaults when absent. Unlike in
// decodeWrite, unknown keys are ignored, and the name is not required to lead to a document.
Document RestCodec::decodeDocument(const QJsonObject& json) {
  Document doc;
  if (json.contains(u"name")) doc.path = decodeName(requireString(json.value(u"name"), QStringLiteral("name")));
  doc.fields = decodeFields(json.value(u"fields"));
  for (const char* key : {"createTime", "updateTime"}) {
    if (!json.contains(QLatin1String(key))) continue;
    const auto t = Timestamp::parse(json.value(QLatin1String(key)).toString());
    if (!t) fail(QStringLiteral("Invalid %1").arg(QLatin1String(key)));
    (qstrcmp(key, "createTime") == 0 ? doc.createTime : doc.updateTime) = *t;
  }
  return doc;
}

Query RestCodec::decodeStructuredQuery(const QJsonValue& json, const ResourcePath& parent) {
  const QJsonObject o = requireObject(json, QStringLiteral("structuredQuery"));
  rejectUnknownKeys(o, {"from", "where", "orderBy", "limit", "offset", "select"}, QStringLiteral("structuredQuery"));
  Query q;
  q.parent = parent;
  // requireDocument refuses the empty path, so the root, which holds the top-level collections,
  // has to bypass it.
  if (!parent.isRoot()) parent.requireDocument();
  const QJsonValue from = o.value(u"from");
  if (!from.isArray() || from.toArray().size() != 1) fail(QStringLiteral("structuredQuery.from must name one collection"));
  const QJsonObject selector = requireObject(from.toArray().first(), QStringLiteral("from"));
  rejectUnknownKeys(selector, {"collectionId", "allDescendants"}, QStringLiteral("from"));
  if (selector.value(u"allDescendants").toBool()) fail(QStringLiteral("Collection group queries are not supported"));
  q.collectionId = requireString(selector.value(u"collectionId"), QStringLiteral("collectionId"));
  // Query stores the id as plain text and would validate it only once collectionPath builds the
  // path, so a bad id is caught here.
  ResourcePath::validateId(q.collectionId);
  if (o.contains(u"where")) decodeFilter(o.value(u"where"), q.filters, 0);
  if (o.contains(u"orderBy")) {
    if (!o.value(u"orderBy").isArray()) fail(QStringLiteral("orderBy must be an array"));
    for (const auto& item : o.value(u"orderBy").toArray()) {
      const QJsonObject order = requireObject(item, QStringLiteral("orderBy"));
      rejectUnknownKeys(order, {"field", "direction"}, QStringLiteral("orderBy"));
      Query::Order ord;
      ord.field = FieldPath::parse(
          requireString(requireObject(order.value(u"field"), QStringLiteral("field")).value(u"fieldPath"),
                        QStringLiteral("fieldPath")));
      // Without a direction the order stays Ascending, the default in Query::Order.
      if (order.contains(u"direction"))
        ord.direction = static_cast<Query::Direction>(decodeEnum(order.value(u"direction"), kDirections, QStringLiteral("direction")));
      q.orderBy.append(ord);
    }
  }
  if (o.contains(u"limit")) q.limit = decodeCount(o.value(u"limit"), QStringLiteral("limit"));
  if (o.contains(u"offset")) q.offset = decodeCount(o.value(u"offset"), QStringLiteral("offset"));
  if (o.contains(u"select")) {
    const QJsonObject select = requireObject(o.value(u"select"), QStringLiteral("select"));
    QList<FieldPath> fields;
    for (const auto& f : select.value(u"fields").toArray())
      fields.append(FieldPath::parse(requireString(requireObject(f, QStringLiteral("select field")).value(u"fieldPath"),
                                                   QStringLiteral("fieldPath"))));
    // Assigned even when the list is empty, which keeps a given but empty projection distinct from
    // an absent one.
    q.select = fields;
  }
  q.effectiveOrders();  // rejects malformed shapes now
  return q;
}

// The parent is not part of the JSON, so the caller must convey it separately, just as
// decodeStructuredQuery takes it as an argument.
QJsonObject RestCodec::encodeStructuredQuery(const Query& q) {
  QJsonObject o{{"from", QJsonArray{QJsonObject{{"collectionId", q.collectionId}}}}};
  QJsonArray filters;
  for (const auto& f : q.filters) {
    filters.append(QJsonObject{{"fieldFilter", QJsonObject{{"field", fieldReference(f.field)},
                                                          {"op", kFieldOps[static_cast<int>(f.op)]},
                                                          {"value", encodeValue(f.value)}}}});
  }
  // One filter is sent bare and several are joined in a single AND; with none, "where" is left
  // out. decodeFilter turns each form back into the same flat list.
  if (filters.size() == 1) o["where"] = filters.first();
  if (filters.size() > 1) o["where"] = QJsonObject{{"compositeFilter", QJsonObject{{"op", "AND"}, {"filters", filters}}}};
  QJsonArray orders;
  for (const auto& ord : q.orderBy)
    orders.append(QJsonObject{{"field", fieldReference(ord.field)}, {"direction", kDirections[static_cast<int>(ord.direction)]}});
  if (!orders.isEmpty()) o["orderBy"] = orders;
  // A limit of 0 is still written, because the test asks whether one is set; an offset of 0 is the
  // default and is dropped.
  if (q.limit) o["limit"] = static_cast<double>(*q.limit);
  if (q.offset) o["offset"] = static_cast<double>(q.offset);
  if (q.select) {
    QJsonArray fields;
    for (const auto& f : *q.select) fields.append(fieldReference(f));
    o["select"] = QJsonObject{{"fields", fields}};
  }
  return o;
}

QList<FieldPath> RestCodec::decodeFieldPaths(const QJsonValue& json) {
  const QJsonObject o = requireObject(json, QStringLiteral("updateMask"));
  QList<FieldPath> paths;
  const QJsonValue list = o.value(u"fieldPaths");
  if (!list.isUndefined() && !list.isArray()) fail(QStringLiteral("fieldPaths must be an array"));
  for (const auto& p : list.toArray()) paths.append(FieldPath::parse(requireString(p, QStringLiteral("fieldPath"))));
  return paths;
}

Write RestCodec::decodeWrite(const QJsonValue& json) {
  const QJsonObject o = requireObject(json, QStringLiteral("write"));
  rejectUnknownKeys(o, {"update", "delete", "transform", "updateMask", "updateTransforms", "currentDocument"},
                    QStringLiteral("write"));
  // Each contains call adds 0 or 1, so the sum is the number of kinds present.
  const int kinds = o.contains(u"update") + o.contains(u"delete") + o.contains(u"transform");
  if (kinds != 1) fail(QStringLiteral("A write must have exactly one of update, delete, transform"));
  Write w;
  // This branch sets no kind and relies on Write starting out as an Update, which the checks
  // further down depend on too.
  if (o.contains(u"update")) {
    const QJsonObject doc = requireObject(o.value(u"update"), QStringLiteral("update"));
    rejectUnknownKeys(doc, {"name", "fields", "createTime", "updateTime"}, QStringLiteral("update"));
    w.document = decodeName(requireString(doc.value(u"name"), QStringLiteral("update.name")));
    w.fields = decodeFields(doc.value(u"fields"));
    // A mask that is present but lists no paths is stored as an empty list, which stays distinct
    // from having no mask.
    if (o.contains(u"updateMask")) w.updateMask = decodeFieldPaths(o.value(u"updateMask"));
  } else if (o.contains(u"delete")) {
    w.kind = Write::Kind::Delete;
    w.document = decodeName(requireString(o.value(u"delete"), QStringLiteral("delete")));
  } else {
    w.kind = Write::Kind::Transform;
    const QJsonObject t = requireObject(o.value(u"transform"), QStringLiteral("transform"));
    rejectUnknownKeys(t, {"document", "fieldTransforms"}, QStringLiteral("transform"));
    w.document = decodeName(requireString(t.value(u"document"), QStringLiteral("transform.document")));
    for (const auto& ft : t.value(u"fieldTransforms").toArray()) w.transforms.append(decodeTransform(ft));
  }
  // Applies to all three kinds: a name that decodes to the root or to a collection cannot be
  // written.
  requireDocumentName(w.document);
  if (o.contains(u"updateTransforms")) {
    if (w.kind != Write::Kind::Update) fail(QStringLiteral("updateTransforms belong to an update"));
    // Goes into the same list a standalone transform fills, so w.kind tells which form the
    // transforms came in.
    for (const auto& ft : o.value(u"updateTransforms").toArray()) w.transforms.append(decodeTransform(ft));
  }
  if (w.kind != Write::Kind::Update && o.contains(u"updateMask")) fail(QStringLiteral("updateMask belongs to an update"));
  w.precondition = decodePrecondition(o.value(u"currentDocument"));
  return w;
}

QJsonObject RestCodec::encodeWrite(const DatabaseName& db, const Write& w) {
  QJsonObject o;
  QJsonArray transforms;
  for (const auto& t : w.transforms) transforms.append(encodeTransform(t));
  if (w.kind == Write::Kind::Update) {
    o["update"] = QJsonObject{{"name", encodeName(db, w.document)}, {"fields", encodeFields(w.fields)}};
    // An empty mask is still written, so decodeWrite can tell it from a missing one.
    if (w.updateMask) {
      QJsonArray paths;
      for (const auto& p : *w.updateMask) paths.append(p.toString());
      o["updateMask"] = QJsonObject{{"fieldPaths", paths}};
    }
    if (!transforms.isEmpty()) o["updateTransforms"] = transforms;
  } else if (w.kind == Write::Kind::Delete) {
    o["delete"] = encodeName(db, w.document);
  } else {
    o["transform"] = QJsonObject{{"document", encodeName(db, w.document)}, {"fieldTransforms", transforms}};
  }
  QJsonObject pre;
  if (w.precondition.exists) pre["exists"] = *w.precondition.exists;
  if (w.precondition.updateTime) pre["updateTime"] = w.precondition.updateTime->toString();
  // The key is left out when no condition is set, which decodePrecondition reads as unconditional.
  if (!pre.isEmpty()) o["currentDocument"] = pre;
  return o;
}

}  // namespace oravel::core
