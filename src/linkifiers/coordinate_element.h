#pragma once

#include <QString>

#include <optional>

namespace oravel {

// A geographic coordinate written in brackets in a text, brackets included,
// in any of the three notations the linkifier knows.
class CoordinateElement {
public:
    explicit CoordinateElement(QString coordinateText);

    const QString& coordinateText() const { return coordinateText_; }
    const QString& text() const { return coordinateText_; }
    const QString& url() const { return coordinateText_; }
    QString coordinateWithoutBrackets() const;

    // The decimal numbers before and after the first comma; none when that
    // part is not one (always so for the notations with hemisphere letters).
    std::optional<double> latitude() const;
    std::optional<double> longitude() const;

    QString toString() const;

    friend bool operator==(const CoordinateElement&, const CoordinateElement&) = default;

private:
    QString coordinateText_;
};

}  // namespace oravel
