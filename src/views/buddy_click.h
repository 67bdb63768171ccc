#pragma once

#include <QObject>

class QLabel;

namespace oravel {

// Makes a click on a label act as a click on its buddy button: the text
// beside a check box ticks it, as desktop users expect of a box and its
// words. The box takes the focus, as it would from a click of its own.
class BuddyClick : public QObject {
    Q_OBJECT
public:
    static void attach(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace oravel
