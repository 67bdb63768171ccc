/*
 * Picks one of two icon names when the icon is built and hands it to IconView.
 */
#include "views/adaptive_icon.h"

namespace oravel {

AdaptiveIcon::AdaptiveIcon(const QString& generalIcon, const QString& appleIcon, ColorToken color, int size,
                           QWidget* parent)
    : IconView(choose(generalIcon, appleIcon, isApplePlatform()), color, size, parent)
{
}

bool AdaptiveIcon::isApplePlatform()
{
#if defined(Q_OS_DARWIN)
    // Decided at compile time; Q_OS_DARWIN covers macOS and iOS alike.
    return true;
#else
    return false;
#endif
}

QString AdaptiveIcon::choose(const QString& generalIcon, const QString& appleIcon, bool applePlatform)
{
    // An empty Apple name falls back to the general icon even on Apple platforms.
    return applePlatform && !appleIcon.isEmpty() ? appleIcon : generalIcon;
}

}  // namespace oravel
