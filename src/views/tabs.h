#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QStackedWidget;
class QToolButton;

namespace oravel {

// The home screen: the posts and my-posts pages with a tab bar below them.
class Tabs : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Posts = 0, MyPosts = 1 };

    explicit Tabs(Tab initial = Tab::Posts, QWidget* parent = nullptr);

    Tab currentTab() const;
    void setCurrentTab(Tab tab);

    // The bar below the pages and its two tabs (checkable, one at a time).
    QWidget* tabBar() const;
    QAbstractButton* tabButton(Tab tab) const;
    QWidget* page(Tab tab) const;

    // The controls Tab visits, in reading order: the current page's top bar,
    // then its body top to bottom (card by card), then the tab bar.
    QList<QWidget*> readingOrder() const;

protected:
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* addTab(Tab tab);
    void retranslate();
    // Tab icons take the selected and unselected label colours of the theme
    // (the bar itself is styled by the app's style sheet).
    void tintIcons();

    QStackedWidget* pages_;
    QFrame* tabBar_;
    QButtonGroup* group_;
    std::array<QToolButton*, 2> buttons_{};
};

}  // namespace oravel
