#include "views/tabs.h"

#include "content/posts/pages/my_posts_page.h"
#include "content/posts/pages/post_stream_page.h"
#include "platform/l10n/localization.h"
#include "theme/style_sheet.h"
#include "theme/theme.h"
#include "views/accessible_role.h"
#include "views/icons.h"
#include "views/top_bar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravel {

namespace {

bool takesTab(const QWidget* widget, const QWidget* window)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window)
        && !widget->size().isEmpty() && !qobject_cast<const QAbstractScrollArea*>(widget);
}

// The Tab stops under `root` (but not under `skip`), sorted as they are read:
// top to bottom, then along the line in the layout's direction.
QList<QWidget*> tabStops(QWidget* root, const QWidget* skip, Qt::LayoutDirection direction)
{
    struct Stop {
        QWidget* widget;
        QPoint at;
    };
    std::vector<Stop> stops;
    const QWidget* window = root->window();
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!takesTab(widget, window) || (skip && (widget == skip || skip->isAncestorOf(widget))))
            continue;
        QPoint at = widget->mapTo(root, QPoint(0, 0));
        if (direction == Qt::RightToLeft)
            at.setX(-(at.x() + widget->width()));
        stops.push_back({widget, at});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QList<QWidget*> widgets;
    for (const Stop& stop : stops)
        widgets.append(stop.widget);
    return widgets;
}

constexpr int iconSize = 24;

const char* iconOf(Tabs::Tab tab)
{
    return tab == Tabs::Tab::Posts ? "home" : "library_books";
}

// The selected tab's icon takes the selected label colour, the other the
// unselected one; the button's checked state picks between them.
QIcon tabIcon(const QString& name, const ThemeTokens& tokens)
{
    QIcon icon;
    icon.addPixmap(Icons::pixmap(name, tokens.tabSelected, iconSize), QIcon::Normal, QIcon::On);
    icon.addPixmap(Icons::pixmap(name, tokens.tabUnselected, iconSize), QIcon::Normal, QIcon::Off);
    return icon;
}

}  // namespace

Tabs::Tabs(Tab initial, QWidget* parent)
    : QWidget(parent)
    , pages_(new QStackedWidget(this))
    , tabBar_(new QFrame(this))
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("Tabs"));
    pages_->addWidget(new PostStreamPage);
    pages_->addWidget(new MyPostsPage);

    tabBar_->setObjectName(QStringLiteral("homeTabBar"));
    AccessibleRole::set(tabBar_, QAccessible::PageTabList);
    auto* row = new QHBoxLayout(tabBar_);
    // The top border is drawn by the bar's own style; the tabs sit below it.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    for (Tab tab : {Tab::Posts, Tab::MyPosts})
        row->addWidget(addTab(tab), 1);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { setCurrentTab(Tab(id)); });
    connect(&Theme::instance(), &Theme::changed, this, &Tabs::tintIcons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    layout->addWidget(tabBar_);

    retranslate();
    tintIcons();
    setCurrentTab(initial);
}

QToolButton* Tabs::addTab(Tab tab)
{
    auto* button = new QToolButton(tabBar_);
    button->setObjectName(QStringLiteral("tab_") + QLatin1String(iconOf(tab)));
    button->setCheckable(true);
    AccessibleRole::set(button, QAccessible::PageTab);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    group_->addButton(button, int(tab));
    buttons_[size_t(tab)] = button;
    return button;
}

Tabs::Tab Tabs::currentTab() const
{
    return Tab(pages_->currentIndex());
}

void Tabs::setCurrentTab(Tab tab)
{
    buttons_[size_t(tab)]->setChecked(true);
    pages_->setCurrentIndex(int(tab));
}

QWidget* Tabs::tabBar() const
{
    return tabBar_;
}

QAbstractButton* Tabs::tabButton(Tab tab) const
{
    return buttons_[size_t(tab)];
}

QWidget* Tabs::page(Tab tab) const
{
    return pages_->widget(int(tab));
}

void Tabs::tintIcons()
{
    const ThemeTokens& t = Theme::tokens();
    // The bar's colours and indicator width differ between the themes; its own
    // small sheet restyles only the bar and its two tabs.
    tabBar_->setStyleSheet(StyleSheet::tabBar(t));
    for (Tab tab : {Tab::Posts, Tab::MyPosts})
        buttons_[size_t(tab)]->setIcon(tabIcon(QLatin1String(iconOf(tab)), t));
}

QList<QWidget*> Tabs::readingOrder() const
{
    QWidget* page = pages_->currentWidget();
    QList<QWidget*> order;
    if (auto* bar = page->findChild<TopBar*>())
        order += tabStops(bar, nullptr, layoutDirection());
    order += tabStops(page, page->findChild<TopBar*>(), layoutDirection());
    for (QToolButton* button : buttons_)
        if (takesTab(button, window()))
            order.append(button);
    return order;
}

bool Tabs::focusNextPrevChild(bool next)
{
    // Cards arrive page by page, after the tab bar was made, so the order in
    // which widgets were created is not the order in which they are read.
    const QList<QWidget*> order = readingOrder();
    if (order.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qsizetype at = order.indexOf(QApplication::focusWidget());
    qsizetype to = at < 0 ? (next ? 0 : order.size() - 1) : at + (next ? 1 : -1);
    to = (to + order.size()) % order.size();
    QWidget* target = order[to];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget* up = target->parentWidget(); up && up != this; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(target);
            break;
        }
    }
    return true;
}

void Tabs::showEvent(QShowEvent* event)
{
    // With nothing focused yet, the home screen holds the focus itself, so
    // the first Tab starts at the top bar rather than at the oldest widget.
    if (!window()->focusWidget())
        setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void Tabs::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void Tabs::retranslate()
{
    buttons_[size_t(Tab::Posts)]->setText(i18n("tabs.posts"));
    buttons_[size_t(Tab::MyPosts)]->setText(i18n("tabs.myPosts"));
}

}  // namespace oravel
