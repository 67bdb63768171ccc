#pragma once

#include <QWidget>

class QStackedWidget;

namespace oravel {

class NavigatorKey;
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

    static inline const QString startLocation = QStringLiteral("/");

private:
    QStackedWidget* pageHost_;
    Router* router_;
};

}  // namespace oravel
