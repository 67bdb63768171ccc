#pragma once

#include <QFrame>

class QVBoxLayout;

namespace oravel {

// A rounded surface in the card colour that holds a column of widgets.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    void addWidget(QWidget* widget);

private:
    QVBoxLayout* column_;
};

}  // namespace oravel
