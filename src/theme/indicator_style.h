#pragma once

#include <QProxyStyle>

namespace oravel {

// The application's style: the platform's own, except for the boxes of check
// boxes and the circles of radio buttons, which it draws from the theme. The
// stock ones derive their edge from the page colour, which left them all but
// invisible on the dark page; these keep 3:1 or more on every surface.
class IndicatorStyle : public QProxyStyle {
    Q_OBJECT
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;

    // Makes it the application's style; later calls do nothing.
    static void install();

    static constexpr int indicatorPx = 18;
};

}  // namespace oravel
