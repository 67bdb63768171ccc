/*
 * Keeps a bracketed coordinate as written and reads its numbers only on request: both getters
 * strip the brackets, cut at the first comma and pass their part to a strict decimal reader.
 */
#include "linkifiers/coordinate_element.h"

#include <QRegularExpression>

namespace oravel {

namespace {

// A plain decimal number with optional sign and surrounding white space;
// no exponent, "inf" or "nan", which QString::toDouble would also take.
std::optional<double> readDecimal(const QString& text)
{
    // "\A" and "\z" hold the whole part to the pattern: " -74.0060" passes, "1e5" and "N 40.7128"
    // do not.
    static const QRegularExpression decimal(QStringLiteral(R"(\A[\h\v]*[-+]?(?:\d+(?:\.\d*)?|\.\d+)[\h\v]*\z)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

CoordinateElement::CoordinateElement(QString coordinateText)
    : coordinateText_(std::move(coordinateText))
{
}

QString CoordinateElement::coordinateWithoutBrackets() const
{
    // Drops the first and last characters whatever they are; a text shorter than two has nothing
    // between them.
    return coordinateText_.size() < 2 ? QString() : coordinateText_.mid(1, coordinateText_.size() - 2);
}

std::optional<double> CoordinateElement::latitude() const
{
    const QString inner = coordinateWithoutBrackets();
    const qsizetype comma = inner.indexOf(u',');
    // Without a comma the whole inner text is tried, so "(12)" has latitude 12 and no longitude.
    return readDecimal(comma < 0 ? inner : inner.left(comma));
}

std::optional<double> CoordinateElement::longitude() const
{
    const QString inner = coordinateWithoutBrackets();
    const qsizetype comma = inner.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    return readDecimal(inner.mid(comma + 1));
}

QString CoordinateElement::toString() const
{
    return QStringLiteral("CoordinateElement: '") + coordinateText_ + QStringLiteral("' (") + coordinateText_ + u')';
}

}  // namespace oravel
