#pragma once

#include "platform/l10n/text_key.h"

#include "views/overlay_layer.h"
#include "views/popup_menu.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace oravel {

class PreferenceStore;

// The bar at the top of content screens: a leading control, the screen's
// title and, at the right, the account menu (the theme and language pickers,
// the profile, sign-in or sign-out). 55 pixels high, full width.
class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 55;

    // The control placed when the screen gives none: chosen by the page's
    // place on the stack, or always a back control (a page that must never
    // be a dead end).
    enum class DefaultLeading { ByStack, Back };

    // title: the screen's title view; leading: the screen's own leading
    // control, or nullptr for the default one: a back control when the router
    // has more than one page (it pops), otherwise a control that opens the
    // side drawer. The default is placed when the bar is first shown, once the
    // page's place on the stack is known.
    explicit TopBar(QWidget* title, QWidget* leading = nullptr, QWidget* parent = nullptr);
    // A back control that closes the page, or goes home when it is the only one.
    TopBar(QWidget* title, DefaultLeading leading, QWidget* parent = nullptr);
    ~TopBar() override;

    QAbstractButton* menuButton() const;
    QWidget* title() const { return title_; }
    QWidget* leading() const { return leading_; }
    // Whether the menu is the signed-in one; fixed when the bar is built.
    bool hasSignedInMenu() const { return signedIn_; }
    // The open menu, or nullptr.
    PopupMenu* menu() const { return menu_; }

    // Opens the account menu under the menu button.
    PopupMenu* openMenu();
    // Signs out without waiting, clears every preference and, while the bar
    // is on screen, closes the menu, confirms and goes to the posts tab.
    void signOut();

    // How a preference store reads in the log: its keys, not its values.
    static QString describe(const PreferenceStore& store);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct KeyedItem {
        QPointer<QPushButton> item;
        TextKey key;
    };

    void placeDefaultLeading();
    QToolButton* iconButton(const QString& objectName, const QString& accessibleName);
    void fillSignedInMenu(PopupMenu* menu);
    void fillSignedOutMenu(PopupMenu* menu);
    void addPickers(PopupMenu* menu);
    QPushButton* addKeyedItem(PopupMenu* menu, TextKey key, std::function<void()> action);
    void retranslateMenu();
    // Icons take the bar's foreground colour; arrows follow the layout direction.
    void retint();

    QHBoxLayout* row_;
    QWidget* title_;
    QPointer<QWidget> leading_;
    DefaultLeading defaultLeadingKind_ = DefaultLeading::ByStack;
    QToolButton* defaultLeading_ = nullptr;
    QString defaultLeadingIcon_;
    QToolButton* menuButton_;
    bool signedIn_ = false;
    QPointer<PopupMenu> menu_;
    QPointer<OverlayLayer> menuLayer_;
    QList<KeyedItem> keyedItems_;
};

}  // namespace oravel
