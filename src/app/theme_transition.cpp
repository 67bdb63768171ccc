#include "app/theme_transition.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

namespace oravel {

void ThemeTransition::run(QWidget* root, const std::function<void()>& apply, int durationMs)
{
    if (!root || !root->isVisible() || durationMs <= 0) {
        apply();
        return;
    }
    // A snapshot of the old look lies on top and fades out while the new
    // look is already live underneath. It goes on screen before the restyle,
    // so the window answers the choice at once and the restyle happens out
    // of sight.
    auto* snapshot = new QLabel(root);
    snapshot->setObjectName(QStringLiteral("themeTransitionSnapshot"));
    snapshot->setPixmap(root->grab());
    snapshot->setGeometry(root->rect());
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* opacity = new QGraphicsOpacityEffect(snapshot);
    opacity->setOpacity(1.0);
    snapshot->setGraphicsEffect(opacity);
    snapshot->show();
    snapshot->raise();
    snapshot->repaint();

    apply();

    auto* fade = new QPropertyAnimation(opacity, "opacity", snapshot);
    fade->setDuration(durationMs);
    fade->setEasingCurve(QEasingCurve::Linear);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    fade->start();
}

}  // namespace oravel
