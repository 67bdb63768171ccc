/*
 * Stacks an icon button over a text label and reports a left click on either through pressed().
 * The tool button's own click is passed on, while releases elsewhere in the block are handled by
 * the widget itself. A theme change redraws the icon in the new primary colour, and a language
 * change sets the label and the accessible name again.
 */
#include "content/posts/views/action_button.h"

#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "views/clickable.h"
#include "views/icons.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace oravel {

namespace {
constexpr int iconSize = 24;
}  // namespace

ActionButton::ActionButton(const QString& icon, TextKey labelKey, int rotation, QWidget* parent)
    : QWidget(parent)
    , icon_(icon)
    , labelKey_(labelKey)
    , rotation_(rotation)
    , button_(new QToolButton(this))
    , label_(new Clickable(i18n(labelKey), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    setButtonRole(button_, ButtonRole::Icon);
    button_->setIconSize({iconSize, iconSize});
    // The button shows only an icon, so assistive technology gets its name from the label.
    button_->setAccessibleName(label_->text());
    label_->setAlignment(Qt::AlignHCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addWidget(label_);
    connect(button_, &QToolButton::clicked, this, &ActionButton::pressed);
    connect(&Theme::instance(), &Theme::changed, this, &ActionButton::repaintIcon);
    repaintIcon();
}

void ActionButton::repaintIcon()
{
    QPixmap pixmap = Icons::pixmap(icon_, Theme::tokens().primary, iconSize, devicePixelRatioF());
    if (rotation_ != 0) {
        // The pixel ratio is put back after the turn so the icon keeps its logical size: 48 pixels
        // at ratio 2 cover 24 units, but at ratio 1 they would cover 48.
        const qreal ratio = pixmap.devicePixelRatio();
        pixmap = pixmap.transformed(QTransform().rotate(rotation_), Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
    }
    button_->setIcon(QIcon(pixmap));
}

void ActionButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        label_->setText(i18n(labelKey_));
        button_->setAccessibleName(label_->text());
    }
    QWidget::changeEvent(event);
}

void ActionButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();  // so the release comes here too
}

// The accepted press grabs the mouse, so a release outside arrives too; the rect test lets the
// user cancel by dragging away.
void ActionButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Presses on the label reach here; the icon button reports its own.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit pressed();
}

}  // namespace oravel
