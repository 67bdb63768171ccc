#pragma once

#include <QStackedWidget>

namespace oravel {

// What a comment stream shows in one place: views it keeps (the list, the
// invitation) and views made afresh each time (loading, a failure), which
// are dropped as soon as another view is shown. The response and reply
// streams both switch their views through it.
class StreamViews : public QStackedWidget {
    Q_OBJECT
public:
    explicit StreamViews(QWidget* parent = nullptr);

    // Shows a view kept for the stream's lifetime (added on first use).
    void showKept(QWidget* view);
    // Shows a view made for this moment; it goes when another is shown.
    void showTransient(QWidget* view);

private:
    void dropTransient(QWidget* next);

    QWidget* transient_ = nullptr;
};

}  // namespace oravel
