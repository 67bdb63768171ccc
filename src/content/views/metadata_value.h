#pragma once

#include <QLabel>

namespace oravel {

// A post metadata value (a date, a count) in Montserrat 14 with a line
// height of 1.5, in the colour of small body text.
class MetadataValue : public QLabel {
    Q_OBJECT
public:
    explicit MetadataValue(const QString& text = {}, QWidget* parent = nullptr);

    void setValue(const QString& text);
    QString value() const { return value_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QString value_;
};

}  // namespace oravel
