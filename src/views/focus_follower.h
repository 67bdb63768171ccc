#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace oravel {

// Keeps the control that takes the focus inside a scroll area in view, also
// clear of a widget floating over the area's lower part (the collapsed
// responses panel of a post): a Tab stop the reader cannot see is lost.
class FocusFollower : public QObject {
    Q_OBJECT
public:
    FocusFollower(QScrollArea* area, QWidget* cover = nullptr);

    // Scrolls the area so that the control lies within its visible part.
    void follow(QWidget* control);

private:
    QScrollArea* area_;
    QPointer<QWidget> cover_;
};

}  // namespace oravel
