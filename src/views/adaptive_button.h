#pragma once

#include "views/icon_with_text.h"

#include <functional>

namespace oravel {

// An IconWithText of an AdaptiveIcon in the primary colour and a label; a tap
// anywhere in its area, gaps included, runs the action.
class AdaptiveButton : public IconWithText {
    Q_OBJECT
public:
    AdaptiveButton(const QString& generalIcon, const QString& appleIcon, const QString& label,
                   std::function<void()> onTap, QWidget* parent = nullptr);

public slots:
    // Runs the action, as a tap, Space or Enter does (and a screen reader's press).
    void activate();

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onTap_;
};

}  // namespace oravel
