#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace oravel {

// The home screen: the posts and my-posts pages with a tab bar below them.
class Tabs : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Posts = 0, MyPosts = 1 };

    explicit Tabs(Tab initial = Tab::Posts, QWidget* parent = nullptr);

    Tab currentTab() const;
    QTabBar* tabBar() const { return tabBar_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Tab icons take the selected and unselected label colours of the theme.
    void tintIcons();

    QStackedWidget* pages_;
    QTabBar* tabBar_;
};

}  // namespace oravel
