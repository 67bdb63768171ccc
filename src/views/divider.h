#pragma once

#include <QWidget>

namespace oravel {

// A one-pixel horizontal line in the theme's divider colour, between the
// sections of a card.
class Divider : public QWidget
{
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);
};

}  // namespace oravel
