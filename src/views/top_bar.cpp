/*
 * Shows a title bar with a leading control and a menu button, and builds a new menu each time one
 * is opened. A caller can pass the leading control; otherwise the first show picks a back or
 * drawer button, asking the navigator whether a page can be popped. The menu's content depends on
 * whether a user was signed in when the bar was built. Theme, language and direction changes are
 * handled by retint(), retranslateMenu() and renameButtons(), which work on pointers kept from
 * building, so openMenu() stores menu_ before it calls retint().
 */
#include "views/top_bar.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "helpers/fire_and_forget.h"
#include "helpers/locale_drop_down.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "side_drawer/side_drawer.h"
#include "theme/display_preferences.h"
#include "theme/fonts.h"
#include "theme/reduce_motion_switch.h"
#include "theme/style_roles.h"
#include "theme/text_size_drop_down.h"
#include "theme/theme.h"
#include "theme/theme_drop_down.h"
#include "theme/theme_scope.h"
#include "user_profiles/models/member_session.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/icons.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace oravel {

namespace {

constexpr int iconSize = 24;
constexpr int arrowSize = 12;
constexpr int emphasisWeight = 500;

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Top Bar"));
}

AccountService* accounts()
{
    // Callers check for null: without the service the bar counts as signed out and signOut()
    // clears the store itself.
    return PluginRegistry::global().find<AccountService>();
}

// Menu entries in a token colour at size 14, weight 500.
void emphasize(QPushButton* item, ColorToken color)
{
    // The two-argument arg() fills %1 and %2 in one pass, then each later call takes the lowest
    // marker left: the weight goes to %3 and the size to %4, although %4 stands earlier in the
    // text. The colour is a pointer to member, so each run reads the tokens in force at that
    // moment.
    const auto restyle = [item, color] {
        item->setStyleSheet(QStringLiteral("color: %1; font-size: %4px; font-family: %2; font-weight: %3;")
                                .arg((Theme::tokens().*color).name(), Fonts::cssFamilies(Fonts::poppins, emphasisWeight))
                                .arg(emphasisWeight)
                                .arg(DisplayPreferences::px(14)));
    };
    restyle();
    QObject::connect(&Theme::instance(), &Theme::changed, item, restyle);
}

// Readers hear the bar's buttons in the interface's language.
void renameButtons(QToolButton* menu, QToolButton* leading)
{
    menu->setAccessibleName(i18n("controls.showMenu"));
    if (!leading)
        return;
    // The object name given by placeDefaultLeading() tells which of the two buttons this is.
    if (leading->objectName() == QStringLiteral("topBarBackButton"))
        leading->setAccessibleName(i18n("controls.back"));
    else
        leading->setAccessibleName(i18n("controls.openDrawer"));
}

}  // namespace

TopBar::TopBar(QWidget* title, QWidget* leading, QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this))
    , title_(title)
    , leading_(leading)
    , menuButton_(iconButton(QStringLiteral("topBarMenuButton"), i18n("controls.showMenu")))
{
    setObjectName(QStringLiteral("TopBar"));
    setSurfaceRole(this, SurfaceRole::TopBar);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const AccountService* service = accounts();
    // Read once here; openMenu() goes by this flag and does not ask the service again.
    signedIn_ = service && service->currentUser().has_value();

    row_->setContentsMargins(4, 0, 4, 0);
    row_->setSpacing(0);
    // Null means the bar chooses: showEvent() puts a default button in front later.
    if (leading_)
        row_->addWidget(leading_, 0, Qt::AlignVCenter);
    // The title follows the leading control with no gap.
    title_->setParent(this);
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    row_->addWidget(menuButton_, 0, Qt::AlignVCenter);

    connect(menuButton_, &QToolButton::clicked, this, &TopBar::openMenu);
    connect(&Theme::instance(), &Theme::changed, this, &TopBar::retint);
    retint();
}

TopBar::TopBar(QWidget* title, DefaultLeading leading, QWidget* parent)
    : TopBar(title, nullptr, parent)
{
    defaultLeadingKind_ = leading;
}

TopBar::~TopBar()
{
    // The menu floats above the pages; it does not outlive its bar.
    if (menuLayer_ && !menuLayer_->isFinished())
        menuLayer_->finish();
}

QAbstractButton* TopBar::menuButton() const
{
    return menuButton_;
}

QToolButton* TopBar::iconButton(const QString& objectName, const QString& accessibleName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    setButtonRole(button, ButtonRole::Icon);
    button->setAccessibleName(accessibleName);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void TopBar::showEvent(QShowEvent* event)
{
    // Waiting for the show lets canPop() answer for the moment the bar appears.
    // placeDefaultLeading() fills leading_, so a second show adds no second button.
    if (!leading_)
        placeDefaultLeading();
    QWidget::showEvent(event);
}

void TopBar::placeDefaultLeading()
{
    // The Back kind gets the arrow even when nothing can be popped; otherwise canPop() decides.
    if (defaultLeadingKind_ == DefaultLeading::Back || Navigator::canPop()) {
        defaultLeading_ = iconButton(QStringLiteral("topBarBackButton"), i18n("controls.back"));
        defaultLeadingIcon_ = QStringLiteral("arrow_back");
        connect(defaultLeading_, &QToolButton::clicked, this, [] { Navigator::backOrHome(); });
    } else {
        defaultLeading_ = iconButton(QStringLiteral("topBarDrawerButton"), i18n("controls.openDrawer"));
        defaultLeadingIcon_ = QStringLiteral("menu");
        connect(defaultLeading_, &QToolButton::clicked, this, [this] { OverlayStack::of(this).showDrawer(new SideDrawer); });
    }
    leading_ = defaultLeading_;
    row_->insertWidget(0, defaultLeading_, 0, Qt::AlignVCenter);
    // Children added while the bar is being shown are not shown with it.
    defaultLeading_->show();
    retint();
}

PopupMenu* TopBar::openMenu()
{
    // A second call while the menu is up returns the same menu instead of stacking another.
    if (menu_ && menuLayer_ && !menuLayer_->isFinished())
        return menu_;
    // These entries belong to the previous menu; the fill below adds the new ones.
    keyedItems_.clear();
    auto* menu = new PopupMenu;
    menu->setObjectName(QStringLiteral("topBarMenu"));
    if (signedIn_)
        fillSignedInMenu(menu);
    else
        fillSignedOutMenu(menu);
    menu_ = menu;
    menuLayer_ = menu->popup(menuButton_);
    // The profile arrow is made without a pixmap; retint() finds it through menu_ and draws it.
    retint();
    return menu;
}

QPushButton* TopBar::addKeyedItem(PopupMenu* menu, TextKey key, std::function<void()> action)
{
    QPushButton* item = menu->addItem(i18n(key), std::move(action));
    // The key is kept beside the item so that retranslateMenu() can look the text up again in a
    // new language.
    keyedItems_.append({item, key});
    return item;
}

void TopBar::fillSignedInMenu(PopupMenu* menu)
{
    const auto& profile = UserProfilePreferences::profile();
    // With no profile or no username the entry reads just "@".
    const QString username = profile ? profile->username.value_or(QString()) : QString();
    // Not a keyed item, since a username has no translation. With no action, a click just closes
    // the menu.
    QPushButton* handle = menu->addItem(QLatin1Char('@') + username);
    handle->setObjectName(QStringLiteral("topBarUsername"));
    emphasize(handle, &ThemeTokens::primaryText);
    menu->addDivider();

    QPushButton* profileItem = addKeyedItem(menu, i18nKey("userProfile.userProfile"), [] { Navigator::push(Routes::privateProfile()); });
    profileItem->setObjectName(QStringLiteral("topBarProfile"));
    // A layout inside the button pushes the arrow to its trailing edge, while the button draws its
    // own text.
    auto* arrowRow = new QHBoxLayout(profileItem);
    arrowRow->setContentsMargins(16, 0, 16, 0);
    arrowRow->addStretch(1);
    auto* arrow = new QLabel(profileItem);
    arrow->setObjectName(QStringLiteral("topBarProfileArrow"));
    // Clicks on the arrow go through to the button beneath.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowRow->addWidget(arrow, 0, Qt::AlignVCenter);

    addPickers(menu);
    // PopupMenu closes the menu before it runs the action, and the bar may be gone by then, so the
    // pointer is guarded.
    QPushButton* signOutItem = addKeyedItem(menu, i18nKey("auth.signout"), [bar = QPointer<TopBar>(this)] {
        if (bar)
            bar->signOut();
    });
    signOutItem->setObjectName(QStringLiteral("topBarSignOut"));
    emphasize(signOutItem, &ThemeTokens::primaryText);
}

void TopBar::fillSignedOutMenu(PopupMenu* menu)
{
    QPushButton* signIn = addKeyedItem(menu, i18nKey("auth.signInOrUp"), [] { Navigator::push(Routes::signInOrUp()); });
    signIn->setObjectName(QStringLiteral("topBarSignInOrUp"));
    emphasize(signIn, &ThemeTokens::onSurface);  // the body text colour
    menu->addDivider();
    addPickers(menu);
}

void TopBar::addPickers(PopupMenu* menu)
{
    // The theme scope lives with the root tree; a bar shown outside it (a
    // screen on its own) has no theme to pick.
    if (ThemeScope* scope = ThemeScope::current())
        menu->addWidget(new ThemeDropDown(scope->notifier()));
    menu->addWidget(new LocaleDropDown);
    menu->addWidget(new TextSizeDropDown);
    menu->addWidget(new ReduceMotionSwitch);
}

QString TopBar::describe(const PreferenceStore& store)
{
    // Lists the keys and leaves out the values: keys a and b give PreferenceStore{a, b}.
    return QStringLiteral("PreferenceStore{") + store.keys().join(QStringLiteral(", ")) + QLatin1Char('}');
}

void TopBar::signOut()
{
    PreferenceStore& store = PluginRegistry::global().require<PreferenceStore>();
    // Clearing the store leaves the theme and language in force alone: they
    // are read at start-up only, so the next start uses the system's. The
    // member's session clears it along with the in-memory profile.
    if (accounts())
        fireAndForget(this, MemberSession::signOut());
    else
        store.clear();
    logger().log(QStringLiteral("cleared shared prefs; profile is ") + describe(store));
    const QString confirmation = i18n("auth.signoutSuccess");
    // A hidden bar skips the message and the navigation; the log line below is written either way.
    if (isVisible()) {
        if (menuLayer_)
            menuLayer_->finish();
        MessageBars::of(this).showSuccess(confirmation);
        Navigator::go(Routes::posts());
    }
    logger().info(confirmation);
}

void TopBar::retranslateMenu()
{
    for (const KeyedItem& entry : keyedItems_)
        if (entry.item)
            entry.item->setText(i18n(entry.key));
}

void TopBar::retint()
{
    const ThemeTokens& t = Theme::tokens();
    menuButton_->setIcon(Icons::icon(QStringLiteral("more_vert"), t.topBarForeground, iconSize));
    // Null when the caller brought the leading control, which is then left untouched.
    if (defaultLeading_)
        defaultLeading_->setIcon(QIcon(Icons::directed(Icons::pixmap(defaultLeadingIcon_, t.topBarForeground, iconSize), layoutDirection())));
    if (menu_) {
        if (auto* arrow = menu_->findChild<QLabel*>(QStringLiteral("topBarProfileArrow"))) {
            // The arrow takes the colour the style gives the entry's text.
            arrow->parentWidget()->ensurePolished();
            // A style sheet's colour reaches the palette when the widget is polished, so reading
            // it without the call above could give a stale colour.
            const QColor color = arrow->parentWidget()->palette().color(QPalette::ButtonText);
            arrow->setPixmap(Icons::directed(Icons::pixmap(QStringLiteral("arrow_forward_ios"), color, arrowSize), layoutDirection()));
        }
    }
}

void TopBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateMenu();
        // The default button is passed rather than leading_, so a caller's own control keeps its
        // name.
        renameButtons(menuButton_, defaultLeading_);
    } else if (event->type() == QEvent::LayoutDirectionChange)
        retint();
    QWidget::changeEvent(event);
}

}  // namespace oravel
