#pragma once

#include "views/page_scaffold.h"

class QPushButton;

namespace oravel {

// Shown for any location that matches no route: the top bar with a back
// control, "Page not found" and a button home. Its two texts are fixed.
class NotFoundPage : public PageScaffold {
    Q_OBJECT
public:
    explicit NotFoundPage(QWidget* parent = nullptr);

    QPushButton* homeButton() const { return home_; }

private:
    QPushButton* home_ = nullptr;
};

}  // namespace oravel
