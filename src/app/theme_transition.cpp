#include "app/theme_transition.h"

#include "theme/display_preferences.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

namespace oravel {

void ThemeTransition::run(QWidget* root, const std::function<void()>& apply, int durationMs)
{
    if (!root || !root->isVisible() || DisplayPreferences::animationMs(durationMs) <= 0) {
        apply();
        return;
    }
    // A snapshot of the old look lies on top and fades out while the new
    // look is already live underneath. It goes on screen before the restyle,
    // so the window answers the choice at once. Until the fade starts it is
    // opaque, so putting it on screen paints only the snapshot and nothing
    // of the old look beneath it.
    auto* snapshot = new QLabel(root);
    snapshot->setObjectName(QStringLiteral("themeTransitionSnapshot"));
    snapshot->setPixmap(root->grab());
    snapshot->setGeometry(root->rect());
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    snapshot->setAttribute(Qt::WA_OpaquePaintEvent);
    snapshot->show();
    snapshot->raise();
    snapshot->repaint();

    apply();

    snapshot->setAttribute(Qt::WA_OpaquePaintEvent, false);
    auto* opacity = new QGraphicsOpacityEffect(snapshot);
    opacity->setOpacity(1.0);
    snapshot->setGraphicsEffect(opacity);
    auto* fade = new QPropertyAnimation(opacity, "opacity", snapshot);
    fade->setDuration(durationMs);
    fade->setEasingCurve(QEasingCurve::Linear);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    fade->start();
}

}  // namespace oravel
