/*
 * Turns a stored value into readable text by switching on its kind. Arrays, maps and increments
 * call back into ValueText::of for their parts, so nested values follow the same rules at any
 * depth, and a geo point formats its coordinates through ofDouble. Strings are neither quoted nor
 * escaped, so the text cannot be parsed back reliably.
 */
#include "content/models/value_text.h"

#include <QStringList>

#include <cmath>

namespace oravel {
namespace {

QString localDateTimeText(core::Timestamp t)
{
    QString text = t.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The format stops at milliseconds, so the remaining microseconds are added by hand: 1234567
    // gives 567, and 1234005 gives 5, padded to "005". The second modulo keeps the remainder
    // positive before 1970, where -1 becomes 999.
    const qint64 subMillis = ((t.micros() % 1000) + 1000) % 1000;
    if (subMillis != 0)
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    return text;
}

QString arrayText(const core::ValueArray& values)
{
    QStringList parts;
    for (const core::Value& v : values)
        parts << ValueText::of(v);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

QString ValueText::ofDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole doubles keep a ".0" so that 3.0 never reads like the integer 3.
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(value, 'f', 0) + QStringLiteral(".0");
    // Fractions and huge values take the shortest text that reads back as the same double, such as
    // 0.1.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ValueText::ofMap(const core::ValueMap& map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QStringLiteral(": ") + of(it.value());
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString ValueText::of(const core::Value& value)
{
    using Kind = core::Value::Kind;
    switch (value.kind()) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Boolean: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Integer: return QString::number(value.toInteger());
    case Kind::Double: return ofDouble(value.toDouble());
    case Kind::Timestamp: return localDateTimeText(value.toTimestamp());
    case Kind::String:
    case Kind::Reference: return value.toString();
    case Kind::Bytes: return QString::fromLatin1(value.toBytes().toBase64());
    case Kind::GeoPoint: {
        const core::GeoPoint p = value.toGeoPoint();
        return QStringLiteral("GeoPoint(%1, %2)").arg(ofDouble(p.latitude), ofDouble(p.longitude));
    }
    case Kind::Array: return arrayText(value.toArray());
    case Kind::Map: return ofMap(value.toMap());
    case Kind::Increment: return QStringLiteral("increment(") + of(value.incrementOperand()) + QLatin1Char(')');
    }
    // Reached only by a kind outside the cases above.
    return {};
}

}  // namespace oravel
