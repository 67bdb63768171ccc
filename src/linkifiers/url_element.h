#pragma once

#include <QString>

namespace oravel {

// A web link found in a text; what is shown and what is opened.
class UrlElement {
public:
    // Shown as it is opened.
    explicit UrlElement(QString url);
    UrlElement(QString url, QString text);

    const QString& url() const { return url_; }
    const QString& text() const { return text_; }
    QString toString() const;

    friend bool operator==(const UrlElement&, const UrlElement&) = default;

private:
    QString url_;
    QString text_;
};

}  // namespace oravel
