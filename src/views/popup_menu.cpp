/*
 * Builds a menu as a column of buttons, lines and wrapped controls, then hands itself to the
 * overlay stack found through the anchor. popup() keeps the layer it gets back, and an item's
 * click uses it to close the menu before running the action. Item icons are made again on a theme
 * change, because their colour is set when they are made.
 */
#include "views/popup_menu.h"

#include "theme/theme.h"
#include "views/focus_ring.h"
#include "views/icons.h"
#include "views/overlay_focus_keeper.h"
#include "views/overlay_stack.h"
#include "theme/style_roles.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

PopupMenu::PopupMenu(QWidget* parent)
    : QFrame(parent)
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PopupMenu"));
    setSurfaceRole(this, SurfaceRole::Menu);
    setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(200);
    column_->setContentsMargins(0, 8, 0, 8);
    column_->setSpacing(0);
}

QPushButton* PopupMenu::addItem(const QString& text, std::function<void()> action, const QString& icon)
{
    auto* item = new QPushButton(text, this);
    setSurfaceRole(item, SurfaceRole::MenuItem);
    item->setFixedHeight(48);
    item->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        const auto tint = [item, icon] { item->setIcon(Icons::icon(icon, Theme::tokens().primary, 20)); };
        tint();
        // With the item as context the connection ends when the item is destroyed, so the captured
        // pointer is not used after that.
        connect(&Theme::instance(), &Theme::changed, item, tint);
    }
    connect(item, &QPushButton::clicked, this, [this, action] {
        // layer_ is null until popup() has run and again once the layer is destroyed; the action
        // runs either way.
        if (layer_)
            layer_->finish();
        if (action)
            action();
    });
    column_->addWidget(item);
    return item;
}

void PopupMenu::addDivider()
{
    auto* line = new QWidget(this);
    setSurfaceRole(line, SurfaceRole::Divider);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column_->addWidget(line);
}

void PopupMenu::addWidget(QWidget* widget)
{
    auto* row = new QWidget(this);
    row->setMinimumHeight(48);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(widget);
    column_->addWidget(row);
}

OverlayLayer* PopupMenu::popup(QWidget* anchor)
{
    // A ring on the anchor means the keyboard opened the menu: it starts on
    // its first entry.
    const FocusRing* ring = FocusRing::current();
    // Read before showMenu(), as opening the menu can move the focus and the ring with it.
    const bool fromKeyboard = ring && ring->isVisible() && ring->target() == anchor;
    layer_ = OverlayStack::of(anchor).showMenu(this, anchor);
    if (fromKeyboard)
        OverlayFocusKeeper::step(layer_, true);
    return layer_;
}

}  // namespace oravel
