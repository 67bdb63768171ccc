#pragma once

#include <QWidget>

class QVariantAnimation;

namespace oravel {

// A thin linear progress indicator: the track in the highlight colour, the
// bar in the primary colour, filling from the leading edge; a travelling bar
// while the amount is unknown.
class LinearProgress : public QWidget {
    Q_OBJECT
public:
    explicit LinearProgress(QWidget* parent = nullptr);

    void setValue(double value);  // 0..1; negative means unknown
    double value() const { return value_; }
    QSize sizeHint() const override { return {160, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double value_ = -1;
    double phase_ = 0;
    QVariantAnimation* travel_;
};

}  // namespace oravel
