/*
 * Builds a row of mark and name that acts as one link home. A left click and the activation keys
 * both end in activate(), which emits the signal and then navigates. The name is put together from
 * the translated title at construction and again on each language change, while the hover state
 * only decides whether a background is painted.
 */
#include "views/logo_type.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "views/accessible_role.h"
#include "views/logo_mark.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace oravel {

LogoType::LogoType(QWidget* parent)
    : QWidget(parent)
    , name_(new QLabel(this))
{
    setObjectName(QStringLiteral("LogoType"));
    setCursor(Qt::PointingHandCursor);
    // A link home, reachable from the keyboard and by a reader as well.
    setFocusPolicy(Qt::TabFocus);
    AccessibleRole::set(this, QAccessible::Link);
    auto* mark = new LogoMark(25, 25, this);
    auto* layout = new QHBoxLayout(this);
    // The mark's own 8-pixel margin makes the outer margin on its side.
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(mark);
    layout->addWidget(name_);
    layout->addSpacing(8);
    name_->setObjectName(QStringLiteral("logoTypeName"));
    retranslate();
}

QString LogoType::nameFor(const QString& appTitle)
{
    // A title "Notes" gives "ORAVEL | Notes"; a title equal to the product name is not repeated.
    return appTitle == productName ? productName : productName + QStringLiteral(" | ") + appTitle;
}

QString LogoType::text() const
{
    return name_->text();
}

void LogoType::retranslate()
{
    name_->setText(nameFor(i18n("appTitle")));
    setAccessibleName(name_->text());
}

void LogoType::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LogoType::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the row and released outside does not count as a tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    activate();
}

void LogoType::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LogoType::activate()
{
    // Directly connected receivers run before the navigation starts.
    emit tapped();
    Navigator::go(Routes::home());
}

void LogoType::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void LogoType::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

void LogoType::paintEvent(QPaintEvent*)
{
    if (!hovered_)
        return;
    // The tappable area has fully rounded ends (radius 25).
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Qt caps each radius at half the side, so a row 41 pixels high gets 20.5 vertically instead
    // of 25.
    path.addRoundedRect(QRectF(rect()), 25, 25);
    painter.fillPath(path, Theme::tokens().highlight);
}

}  // namespace oravel
