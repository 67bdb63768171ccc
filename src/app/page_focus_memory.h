#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace oravel {

// Where the keyboard was on a page when another page was stacked on it, kept
// with the page, so going back resumes there (the card that opened a post)
// even when the page on top let go of the focus before it closed.
class PageFocusMemory : public QObject {
    Q_OBJECT
public:
    // Keeps the focused control if it lies on the page.
    static void remember(QWidget* page);
    // Gives the kept control the focus again; false when there is none to give.
    static bool resume(QWidget* page);

private:
    explicit PageFocusMemory(QWidget* page);

    QPointer<QWidget> control_;
};

}  // namespace oravel
