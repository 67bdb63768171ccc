#pragma once

#include <QWidget>

class QStackedWidget;

namespace oravel {
class Router;
class ThemeScope;
}

namespace oravel::gallery {

// The gallery's window: a router over one page (the gallery), the window's
// overlay stack and message bars, and the theme scope.
class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    explicit GalleryWindow(ThemeScope& theme, QWidget* parent = nullptr);

    Router& router() const { return *router_; }
    // Opens one of the overlays to look at: drawer, sheet, dialog or menu.
    void open(const QString& overlay);

private:
    ThemeScope& theme_;
    QStackedWidget* host_;
    Router* router_;
};

}  // namespace oravel::gallery
