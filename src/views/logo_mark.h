#pragma once

#include <QWidget>

namespace oravel {

// The logo picture drawn in the theme's primary colour, scaled to fit with an
// 8-pixel margin. Decorative: it does not react to taps.
class LogoMark : public QWidget {
    Q_OBJECT
public:
    static inline const QString assetPath = QStringLiteral(":/logo/logo.svg");
    static constexpr int margin = 8;

    LogoMark(int width, int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace oravel
