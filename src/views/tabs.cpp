#include "views/tabs.h"

#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "views/icons.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace oravel {

Tabs::Tabs(Tab initial, QWidget* parent)
    : QWidget(parent)
    , pages_(new QStackedWidget(this))
    , tabBar_(new QTabBar(this))
{
    setObjectName(QStringLiteral("Tabs"));
    // The two pages' own screens are placed here as they are built.
    auto* posts = new QWidget(pages_);
    posts->setObjectName(QStringLiteral("postsTabPage"));
    auto* myPosts = new QWidget(pages_);
    myPosts->setObjectName(QStringLiteral("myPostsTabPage"));
    pages_->addWidget(posts);
    pages_->addWidget(myPosts);

    tabBar_->setObjectName(QStringLiteral("homeTabBar"));
    tabBar_->setExpanding(true);
    tabBar_->setDocumentMode(true);
    tabBar_->addTab(QString());
    tabBar_->addTab(QString());
    tabBar_->setIconSize(QSize(22, 22));
    connect(tabBar_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    connect(tabBar_, &QTabBar::currentChanged, this, &Tabs::tintIcons);
    connect(&Theme::instance(), &Theme::changed, this, &Tabs::tintIcons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    layout->addWidget(tabBar_);

    retranslate();
    tabBar_->setCurrentIndex(int(initial));
    pages_->setCurrentIndex(int(initial));
    tintIcons();
}

void Tabs::tintIcons()
{
    const ThemeTokens& tokens = Theme::tokens();
    const QString names[] = {QStringLiteral("home"), QStringLiteral("library_books")};
    for (int i = 0; i < 2; ++i) {
        const QColor color = i == tabBar_->currentIndex() ? tokens.tabSelected : tokens.tabUnselected;
        tabBar_->setTabIcon(i, Icons::icon(names[i], color, 22));
    }
}

Tabs::Tab Tabs::currentTab() const
{
    return Tab(tabBar_->currentIndex());
}

void Tabs::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void Tabs::retranslate()
{
    tabBar_->setTabText(0, i18n("tabs.posts"));
    tabBar_->setTabText(1, i18n("tabs.myPosts"));
}

}  // namespace oravel
