/*
 * Paints one icon from a name and a colour token. The token is looked up in the current theme at
 * each paint, so a theme change needs no more than a repaint.
 */
#include "views/icon_view.h"

#include "theme/theme.h"
#include "views/icons.h"

#include <QPainter>

namespace oravel {

IconView::IconView(const QString& name, ColorToken color, int size, QWidget* parent)
    : QWidget(parent)
    , name_(name)
    , color_(color)
    , size_(size)
{
    setFixedSize(size, size);
    // Clicks go through to the widget beneath, so an icon inside a clickable row does not block
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void IconView::setIconName(const QString& name)
{
    name_ = name;
    update();
}

void IconView::setColor(ColorToken color)
{
    color_ = color;
    update();
}

QColor IconView::color() const
{
    // The token is a pointer to a member of ThemeTokens, applied here to the theme in force.
    return Theme::tokens().*color_;
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Passing the screen's pixel ratio keeps the icon sharp on high-density displays.
    painter.drawPixmap(0, 0, Icons::pixmap(name_, color(), size_, devicePixelRatioF()));
}

}  // namespace oravel
