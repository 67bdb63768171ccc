#pragma once

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace oravel {

class MessageBars;
class NavigatorKey;
class OverlayStack;
class Router;

// The root view: owns the router and the page host, and keeps the app-wide
// presentation (layout direction, theme) in step with the user's choices.
// Escape (when the focused control leaves it unused) and Alt+Left anywhere
// in its window go back: they close the top overlay first, then the top page.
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

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+N: the story form, or the sign-in notice when nobody is signed in.
    void writeStory();
    // Keys the focused control leaves unused travel up to the window.
    void watchWindowKeys();

    QStackedWidget* pageHost_;
    Router* router_;
    OverlayStack* overlays_;
    MessageBars* messageBars_;
    QPointer<QWidget> keyWindow_;
};

}  // namespace oravel
