#pragma once

#include <QPointer>
#include <QWidget>

namespace oravel {

// The keyboard focus outline: one ring, drawn in the theme's focus colour
// around whichever control holds the focus after a keyboard move (Tab,
// Backtab, a shortcut or the app moving it), for every kind of control.
// Focus taken with the mouse shows no ring.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Starts following the focus across the application (once; later calls
    // do nothing).
    static void install();

    // The ring in use, if focus has been shown since install(); for tests.
    static FocusRing* current();

    // The control the ring surrounds while shown.
    QWidget* target() const { return target_; }

    static constexpr int outset = 3;  // pixels between the control and the ring's outer edge

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusRing(QWidget* parent);
    static void follow(QWidget* target, Qt::FocusReason reason);
    void surround(QWidget* target);
    void release();
    void place();

    QPointer<QWidget> target_;
};

}  // namespace oravel
