#pragma once

#include <QCheckBox>

namespace oravel {

// The member's "reduce motion" choice: the drawer, panels and theme changes
// then jump into place instead of moving.
class ReduceMotionSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit ReduceMotionSwitch(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace oravel
