#pragma once

#include <QWidget>

namespace oravel {

// Shown for any location that matches no route. Its two texts are fixed.
class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundPage(QWidget* parent = nullptr);
};

}  // namespace oravel
