#pragma once

#include <QString>

namespace oravel {

// A member's tag ("@" + name) found in a text; shown and acted on as written.
class UserTagElement {
public:
    explicit UserTagElement(QString tag);

    const QString& tag() const { return tag_; }
    const QString& text() const { return tag_; }
    const QString& url() const { return tag_; }
    QString toString() const;

    friend bool operator==(const UserTagElement&, const UserTagElement&) = default;

private:
    QString tag_;
};

}  // namespace oravel
