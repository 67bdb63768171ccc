#pragma once

#include <QWidget>

class QStackedWidget;

namespace oravel {

class MessageBars;
class NavigatorKey;
class OverlayStack;
class Router;

// The root view: owns the router and the page host, and keeps the app-wide
// presentation (layout direction, theme) in step with the user's choices.
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(NavigatorKey& key, QWidget* parent = nullptr);
    ~App() override;

    Router& router() const { return *router_; }
    QStackedWidget* pageHost() const { return pageHost_; }
    // The window's overlays (drawer, sheets, dialogs, menus) and message bars.
    OverlayStack& overlays() const { return *overlays_; }
    MessageBars& messageBars() const { return *messageBars_; }

    static inline const QString startLocation = QStringLiteral("/");

private:
    QStackedWidget* pageHost_;
    Router* router_;
    OverlayStack* overlays_;
    MessageBars* messageBars_;
};

}  // namespace oravel
