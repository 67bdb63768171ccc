/*
 * Writes stored values as compact JSON by recursion and reads JSON objects back with a small
 * parser. In readObject, QJsonDocument first checks the text, then Reader walks it with a single
 * position that its methods advance together. Reader does no syntax checking of its own, so it
 * must be given only text that has passed that check. Timestamps come back as plain strings, since
 * JSON has no kind for them.
 */
#include "content/models/json_text.h"

#include "content/models/record_format_error.h"
#include "content/models/value_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>

namespace oravel {
namespace {

QString writeArray(const core::ValueArray& values)
{
    QStringList parts;
    for (const core::Value& v : values)
        parts << JsonText::write(v);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString writeMap(const core::ValueMap& map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << JsonText::quote(it.key()) + QLatin1Char(':') + JsonText::write(it.value());
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// An infinite or NaN value therefore reads back as null, not as a double.
QString writeDouble(double d)
{
    // JSON has no NaN or infinity.
    return std::isfinite(d) ? ValueText::ofDouble(d) : QStringLiteral("null");
}

// Reads JSON text that QJsonDocument has already accepted, keeping what Qt
// drops: whether a number was written as a double ("1.0") or an integer.
class Reader {
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit Reader(const QString& text) : text_(text) {}

    // Chooses by the first character after any space and leaves pos_ just past the value, which
    // object and array rely on to find the next comma or closing bracket.
    core::Value value()
    {
        skipSpace();
        const QChar c = peek();
        if (c == u'{')
            return core::Value::map(object());
        if (c == u'[')
            return array();
        if (c == u'"')
            return core::Value::string(string());
        if (consume(u"true"))
            return core::Value::boolean(true);
        if (consume(u"false"))
            return core::Value::boolean(false);
        if (consume(u"null"))
            return core::Value::null();
        // A failed consume does not move pos_, so number still starts at the token's first
        // character.
        return number();
    }

private:
    core::ValueMap object()
    {
        core::ValueMap map;
        ++pos_;  // {
        // Each pass reads a key, the colon, a value and an optional comma. For {"a":1}, pos_ is 1
        // at the key, 4 after it, 5 after the colon and 6 after the value, where the closing brace
        // ends the loop.
        for (skipSpace(); !atEnd() && peek() != u'}'; skipSpace()) {
            const QString key = string();
            skipSpace();
            ++pos_;  // :
            map.insert(key, value());
            skipSpace();
            if (peek() == u',')
                ++pos_;
            skipSpace();
        }
        ++pos_;  // }
        return map;
    }

    core::Value array()
    {
        core::ValueArray values;
        ++pos_;  // [
        for (skipSpace(); !atEnd() && peek() != u']'; skipSpace()) {
            values << value();
            skipSpace();
            if (peek() == u',')
                ++pos_;
        }
        ++pos_;  // ]
        return core::Value::array(values);
    }

    QString string()
    {
        // Finds the closing quote, then lets Qt decode the escapes.
        const qsizetype start = pos_++;
        while (!atEnd() && peek() != u'"')
            pos_ += peek() == u'\\' ? 2 : 1;
        ++pos_;
        const QString literal = text_.mid(start, pos_ - start);
        if (!literal.contains(u'\\'))
            return literal.mid(1, literal.size() - 2);
        // Qt parses whole documents, so the literal is wrapped in an array of one item and taken
        // out again.
        return QJsonDocument::fromJson((u'[' + literal + u']').toUtf8()).array().at(0).toString();
    }

    core::Value number()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && QStringView(u"+-0123456789.eE").contains(text_[pos_]))
            ++pos_;
        const QString token = text_.mid(start, pos_ - start);
        bool isInteger = false;
        const qint64 integer = token.toLongLong(&isInteger);
        // "12" becomes an integer, while "1.0" and "1e3" fail the integer conversion and become
        // doubles. A whole number beyond the 64-bit range also becomes a double and may lose
        // digits.
        return isInteger ? core::Value::integer(integer) : core::Value::real(token.toDouble());
    }

    bool consume(QStringView word)
    {
        if (!QStringView(text_).mid(pos_).startsWith(word))
            return false;
        pos_ += word.size();
        return true;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // Gives a null character at the end, so callers can compare without a bounds check.
    QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }
    void skipSpace()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

}  // namespace

QString JsonText::quote(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The compact array is ["text"]; cutting its first and last byte removes the brackets and
    // leaves the quotes and escapes.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString JsonText::write(const core::Value& value)
{
    using Kind = core::Value::Kind;
    switch (value.kind()) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Boolean: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Integer: return QString::number(value.toInteger());
    case Kind::Double: return writeDouble(value.toDouble());
    case Kind::Timestamp: return quote(value.toTimestamp().toString());
    case Kind::Array: return writeArray(value.toArray());
    case Kind::Map: return writeMap(value.toMap());
    // Strings take this path, together with any kind not listed above; all of them are written as
    // quoted text.
    default: return quote(ValueText::of(value));
    }
}

core::ValueMap JsonText::readObject(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Qt validates; the reader below then walks text known to be well formed.
    if (error.error != QJsonParseError::NoError)
        throw RecordFormatError({}, QStringLiteral("Invalid JSON: ") + error.errorString());
    // Valid JSON with an array at the top is refused here.
    if (!document.isObject())
        throw RecordFormatError({}, QStringLiteral("Expected a JSON object"));
    // A byte order mark is not part of the JSON text.
    const QString json = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    const core::Value read = Reader(json).value();
    if (read.kind() != core::Value::Kind::Map)
        throw RecordFormatError({}, QStringLiteral("Expected a JSON object"));
    return read.toMap();
}

}  // namespace oravel
