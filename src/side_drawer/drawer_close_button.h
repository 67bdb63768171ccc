#pragma once

#include <QAbstractButton>

namespace oravel {

// The drawer header's animated icon button: three lines that fold into a
// cross as its progress runs from 0 to 1; it closes the drawer.
class DrawerCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DrawerCloseButton(QWidget* parent = nullptr);

    qreal progress() const { return progress_; }
    void setProgress(qreal progress);

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    qreal progress_ = 0.0;
    bool hovered_ = false;
};

}  // namespace oravel
