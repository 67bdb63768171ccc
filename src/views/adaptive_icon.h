#pragma once

#include "views/icon_view.h"

namespace oravel {

// An icon that follows the platform's idiom: the Apple glyph on Apple
// platforms, the general one elsewhere (and wherever no Apple glyph exists).
class AdaptiveIcon : public IconView {
    Q_OBJECT
public:
    AdaptiveIcon(const QString& generalIcon, const QString& appleIcon, ColorToken color, int size = 24,
                 QWidget* parent = nullptr);

    static bool isApplePlatform();
    // The icon name shown for the given platform kind.
    static QString choose(const QString& generalIcon, const QString& appleIcon, bool applePlatform);
};

}  // namespace oravel
