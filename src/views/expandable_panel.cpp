/*
 * Opens and closes a body widget by moving its maximum height between 0 and its full height; the
 * body is never hidden as such. A header activation goes through toggle() to setExpanded(), which
 * records the state, swaps the chevron and either jumps to the end height or starts the animation.
 * The animation's handlers then apply each height and lift the limit once the panel is open.
 */
#include "views/expandable_panel.h"

#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "views/icon_view.h"
#include "views/panel_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravel {

ExpandablePanel::ExpandablePanel(const QString& title, QWidget* body, QWidget* parent)
    : QWidget(parent)
    , header_(new PanelHeader(this))
    , title_(new QLabel(title, header_))
    , chevron_(new IconView(QStringLiteral("expand_more"), &ThemeTokens::primary, 24, header_))
    , body_(body)
    , animation_(new QVariantAnimation(this))
{
    // The title is drawn by a child label, so the header needs the name itself for screen readers;
    // setTitle() keeps both in step.
    header_->setAccessibleName(title);
    connect(header_, &PanelHeader::activated, this, &ExpandablePanel::toggle);
    setTextRole(title_, TextRole::TitleMedium);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(8, 6, 8, 6);
    // The stretch gives the title all spare width and keeps the chevron at the trailing edge.
    row->addWidget(title_, 1);
    row->addWidget(chevron_);

    body_->setParent(this);
    // Matches the initial expanded_ == false: the panel starts closed.
    body_->setMaximumHeight(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(body_);

    animation_->setDuration(animationMs);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { body_->setMaximumHeight(v.toInt()); });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // Once open, the body may grow with its content.
        if (expanded_)
            body_->setMaximumHeight(QWIDGETSIZE_MAX);
    });
}

void ExpandablePanel::setTitle(const QString& title)
{
    title_->setText(title);
    header_->setAccessibleName(title);
}

void ExpandablePanel::setExpanded(bool expanded, bool animate)
{
    // Asking for the present state does nothing and emits no signal.
    if (expanded == expanded_)
        return;
    // Set before the animation starts, because its finished handler reads this to decide whether
    // to lift the height limit.
    expanded_ = expanded;
    chevron_->setIconName(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    // A body with wrapping text needs a height for its width, which is the panel's own since the
    // column has no margins.
    const int full = body_->hasHeightForWidth() ? body_->heightForWidth(width()) : body_->sizeHint().height();
    // Starts from the height on screen, so reversing halfway does not jump. The cap matters when
    // an open body was stretched: at 300 pixels with a full height of 200, closing starts at 200.
    const int from = qMin(body_->height(), full);
    animation_->stop();
    if (!animate || DisplayPreferences::motionReduced()) {
        body_->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : 0);
    } else {
        animation_->setStartValue(from);
        animation_->setEndValue(expanded ? full : 0);
        animation_->start();
    }
    // Sent at once, while the body may still be moving.
    emit expandedChanged(expanded_);
}

}  // namespace oravel
