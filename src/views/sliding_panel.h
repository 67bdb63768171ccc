#pragma once

#include <QWidget>

class QVariantAnimation;
class QVBoxLayout;

namespace oravel {

// A panel that rises from the bottom of a page: it starts collapsed (only its
// header shows), and is dragged by its header or tapped to open. Released,
// it settles at the nearest of collapsed, the 60 % snap point and fully open.
class SlidingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double snapPoint = 0.6;
    static constexpr int animationMs = 200;

    // `page` is the widget the panel rises over; it becomes the parent.
    SlidingPanel(QWidget* page, int collapsedHeight, int openHeight);

    void setHeader(QWidget* header);
    void setBody(QWidget* body);

    // 0 = collapsed, 1 = fully open.
    double position() const { return position_; }
    void setPosition(double position);
    void animateTo(double position);
    int currentHeight() const;
    // The height asked for, or more when the header and what the body needs
    // at the least would not fit in it: collapsed, the panel still shows
    // them whole.
    int collapsedHeight() const;
    // The height asked for, within the page and never below the collapsed one.
    int openHeight() const;
    // The fully open height follows the window; the panel keeps its position.
    void setOpenHeight(int height);
    bool isAnimating() const;

    // The resting place for a released drag.
    static double nearestStop(double position);

signals:
    void positionChanged(double position);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();
    bool inDragArea(const QPoint& pos) const;

    int collapsed_;
    int open_;
    double position_ = 0;
    QWidget* handle_;
    QVBoxLayout* column_;
    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    QVariantAnimation* animation_;
    bool pressed_ = false;
    bool dragged_ = false;
    QPoint pressPos_;
    double pressPosition_ = 0;
};

}  // namespace oravel
