#pragma once

#include <QString>

#include <stdexcept>

namespace oravel {

// Raised when a stored document or map cannot be read as a record at all
// (for example content without a text body), as opposed to a store failure.
class RecordFormatError : public std::runtime_error {
public:
    RecordFormatError(const QString& field, const QString& message);

    // The field that made the record unreadable.
    const QString& field() const { return field_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString field_;
};

}  // namespace oravel
