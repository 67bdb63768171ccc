#pragma once

#include <QWidget>

class QVariantAnimation;

namespace oravel {

// A circular progress indicator in the primary colour: a spinning arc while
// the amount is unknown, otherwise an arc for the amount (0..1).
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(int diameter = 40, QWidget* parent = nullptr);

    void setValue(double value);  // a negative value means unknown
    double value() const { return value_; }
    bool isSpinning() const;
    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    double value_ = -1;
    double phase_ = 0;
    QVariantAnimation* spin_;
};

}  // namespace oravel
