#include "views/tabs.h"

#include "content/posts/pages/my_posts_page.h"
#include "content/posts/pages/post_stream_page.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "views/icons.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravel {

namespace {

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
    for (Tab tab : {Tab::Posts, Tab::MyPosts})
        buttons_[size_t(tab)]->setIcon(tabIcon(QLatin1String(iconOf(tab)), t));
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
