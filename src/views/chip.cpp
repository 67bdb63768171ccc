/*
 * Paints a pill-like button from the theme's chip tokens, with an icon before the text if one is
 * named. sizeHint and paintEvent use the same padding, icon size and gap, so a change to one must
 * be made in the other or the text no longer fits. A theme change triggers a repaint.
 */
#include "views/chip.h"

#include "theme/theme.h"
#include "views/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace oravel {

namespace {
constexpr int chipIcon = 18;
constexpr int chipHeight = 32;
}  // namespace

Chip::Chip(const QString& text, const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
    , icon_(icon)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize Chip::sizeHint() const
{
    const int pad = Theme::tokens().chip.padding * 2;
    const int iconPart = icon_.isEmpty() ? 0 : chipIcon + 6;
    // With a padding token of 4, pad is 8; a text 50 wide with an icon gives 50 + 24 + 16 = 90 by
    // 32.
    return {fontMetrics().horizontalAdvance(text()) + iconPart + 2 * pad, chipHeight};
}

void Chip::paintEvent(QPaintEvent*)
{
    const ThemeTokens& t = Theme::tokens();
    const bool on = isCheckable() && isChecked();
    const QColor fill = on ? t.primary : t.chip.background;
    const QColor ink = on ? t.onPrimary : t.chip.text;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), t.chip.radius, t.chip.radius);
    painter.fillPath(shape, fill);
    if (underMouse() || hasFocus())
        painter.fillPath(shape, QColor(ink.red(), ink.green(), ink.blue(), 24));
    painter.setPen(QPen(on ? t.primary : t.outline, 1));
    painter.drawPath(shape);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect inner = rect().adjusted(t.chip.padding * 2, 0, -t.chip.padding * 2, 0);
    if (!icon_.isEmpty()) {
        // QRect::right() is the last pixel inside, hence the + 1: for an inner area from 8 to 81,
        // the icon starts at 64 and ends at 81.
        const int x = rtl ? inner.right() - chipIcon + 1 : inner.left();
        painter.drawPixmap(x, (chipHeight - chipIcon) / 2, Icons::pixmap(icon_, ink, chipIcon, devicePixelRatioF()));
        inner.adjust(rtl ? 0 : chipIcon + 6, 0, rtl ? -(chipIcon + 6) : 0, 0);
    }
    painter.setPen(ink);
    painter.drawText(inner, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

}  // namespace oravel
