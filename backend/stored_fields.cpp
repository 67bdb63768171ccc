#include "backend/stored_fields.h"

#include <cstring>

#include "core/error.h"

namespace oravel::backend {
namespace {

using core::Value;
using Kind = core::Value::Kind;

enum Tag : quint8 { kNull, kFalse, kTrue, kInteger, kDouble, kTimestamp, kString, kBytes, kReference, kGeo, kArray, kMap };

void putVarint(quint64 v, QByteArray& out) {
  while (v >= 0x80) {
    out.append(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.append(static_cast<char>(v));
}

template <typename T>
void putRaw(T v, QByteArray& out) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void putBytes(const QByteArray& b, QByteArray& out) {
  putVarint(static_cast<quint64>(b.size()), out);
  out.append(b);
}

void encodeValue(const Value& v, QByteArray& out);

void encodeMapBody(const core::ValueMap& map, QByteArray& out) {
  putVarint(static_cast<quint64>(map.size()), out);
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    putBytes(it.key().toUtf8(), out);
    encodeValue(*it, out);
  }
}

// Containers are prefixed with their body length so readers can skip them.
template <typename Fn>
void encodeContainer(Tag tag, QByteArray& out, Fn body) {
  QByteArray inner;
  body(inner);
  out.append(static_cast<char>(tag));
  putBytes(inner, out);
}

void encodeValue(const Value& v, QByteArray& out) {
  switch (v.kind()) {
    case Kind::Null:
    case Kind::Increment: out.append(static_cast<char>(kNull)); return;
    case Kind::Boolean: out.append(static_cast<char>(v.toBool() ? kTrue : kFalse)); return;
    case Kind::Integer: out.append(static_cast<char>(kInteger)); putRaw(v.toInteger(), out); return;
    case Kind::Double: out.append(static_cast<char>(kDouble)); putRaw(v.toDouble(), out); return;
    case Kind::Timestamp: out.append(static_cast<char>(kTimestamp)); putRaw(v.toTimestamp().micros(), out); return;
    case Kind::String: out.append(static_cast<char>(kString)); putBytes(v.toString().toUtf8(), out); return;
    case Kind::Bytes: out.append(static_cast<char>(kBytes)); putBytes(v.toBytes(), out); return;
    case Kind::Reference: out.append(static_cast<char>(kReference)); putBytes(v.toString().toUtf8(), out); return;
    case Kind::GeoPoint:
      out.append(static_cast<char>(kGeo));
      putRaw(v.toGeoPoint().latitude, out);
      putRaw(v.toGeoPoint().longitude, out);
      return;
    case Kind::Array:
      encodeContainer(kArray, out, [&](QByteArray& inner) {
        putVarint(static_cast<quint64>(v.toArray().size()), inner);
        for (const auto& e : v.toArray()) encodeValue(e, inner);
      });
      return;
    case Kind::Map: encodeContainer(kMap, out, [&](QByteArray& inner) { encodeMapBody(v.toMap(), inner); }); return;
  }
}

// A bounds-checked cursor over a stored blob.
class Reader {
 public:
  Reader(const char* data, qsizetype size) : p_(data), end_(data + size) {}

  bool atEnd() const { return p_ == end_; }
  quint8 byte() {
    need(1);
    return static_cast<quint8>(*p_++);
  }
  quint64 varint() {
    quint64 v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const quint8 b = byte();
      v |= static_cast<quint64>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    corrupt();
  }
  template <typename T>
  T raw() {
    need(sizeof(T));
    T v;
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  // A length-prefixed run of bytes, returned in place.
  std::pair<const char*, qsizetype> span() {
    const quint64 n = varint();
    need(n);
    const char* start = p_;
    p_ += n;
    return {start, static_cast<qsizetype>(n)};
  }
  void skipValue() {
    switch (byte()) {
      case kNull: case kFalse: case kTrue: return;
      case kInteger: case kDouble: case kTimestamp: raw<qint64>(); return;
      case kGeo: raw<double>(); raw<double>(); return;
      case kString: case kBytes: case kReference: case kArray: case kMap: span(); return;
      default: corrupt();
    }
  }
  Value value() {
    const quint8 tag = byte();
    switch (tag) {
      case kNull: return Value::null();
      case kFalse: return Value::boolean(false);
      case kTrue: return Value::boolean(true);
      case kInteger: return Value::integer(raw<qint64>());
      case kDouble: return Value::real(raw<double>());
      case kTimestamp: return Value::timestamp(core::Timestamp::fromMicros(raw<qint64>()));
      case kString: { auto [d, n] = span(); return Value::string(QString::fromUtf8(d, n)); }
      case kBytes: { auto [d, n] = span(); return Value::bytes(QByteArray(d, n)); }
      case kReference: { auto [d, n] = span(); return Value::reference(QString::fromUtf8(d, n)); }
      case kGeo: { const double lat = raw<double>(); return Value::geoPoint(lat, raw<double>()); }
      case kArray: {
        auto [d, n] = span();
        Reader inner(d, n);
        core::ValueArray values;
        for (quint64 count = inner.varint(); count > 0; --count) values.append(inner.value());
        return Value::array(std::move(values));
      }
      case kMap: { auto [d, n] = span(); return Value::map(Reader(d, n).mapBody()); }
      default: corrupt();
    }
  }
  core::ValueMap mapBody() {
    core::ValueMap map;
    for (quint64 count = varint(); count > 0; --count) {
      auto [k, n] = span();
      map.insert(QString::fromUtf8(k, n), value());
    }
    return map;
  }
  // Positions the cursor on the value stored under `key` in a map body.
  bool seekKey(const QByteArray& key) {
    for (quint64 count = varint(); count > 0; --count) {
      auto [k, n] = span();
      if (n == key.size() && std::memcmp(k, key.constData(), n) == 0) return true;
      skipValue();
    }
    return false;
  }
  quint8 peek() {
    need(1);
    return static_cast<quint8>(*p_);
  }

 private:
  void need(quint64 n) {
    if (static_cast<quint64>(end_ - p_) < n) corrupt();
  }
  [[noreturn]] static void corrupt() {
    throw core::Error(core::StatusCode::DataLoss, QStringLiteral("A stored document is corrupt"));
  }
  const char* p_;
  const char* end_;
};

}  // namespace

QByteArray StoredFields::encode(const core::ValueMap& fields) {
  QByteArray out;
  encodeMapBody(fields, out);
  return out;
}

core::ValueMap StoredFields::decode(const QByteArray& blob) {
  Reader r(blob.constData(), blob.size());
  return r.mapBody();
}

std::optional<Value> StoredFields::find(const char* data, qsizetype size, const QList<QByteArray>& segments) {
  Reader r(data, size);
  for (qsizetype i = 0; i < segments.size(); ++i) {
    if (!r.seekKey(segments[i])) return std::nullopt;
    if (i + 1 == segments.size()) return r.value();
    if (r.peek() != kMap) return std::nullopt;
    r.byte();
    auto [d, n] = r.span();
    r = Reader(d, n);
  }
  return std::nullopt;
}

}  // namespace oravel::backend
