#include "main_window.h"

#include "ui_main_window.h"

#include <QScreen>

namespace oravel {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui_(std::make_unique<Ui::MainWindow>())
{
    ui_->setupUi(this);
    // The window never starts larger than the screen it opens on (a small
    // laptop, a tablet in portrait); then it fills what the desktop leaves free.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        if (!available.contains(geometry()))
            setGeometry(QRect(available.topLeft(), size().boundedTo(available.size()).expandedTo(minimumSize())));
    }
}

MainWindow::~MainWindow() = default;

}  // namespace oravel
