/*
 * Checks the top bar: the account menu signed in and signed out, signing out, the leading control,
 * and where the menu opens. The usual path is signIn if needed, then freshTopBar, then openMenu,
 * and then a click on a row found by its object name. The effects are read from the router, the
 * overlay stack, the preference store and the account service. A bar keeps the account state it
 * was built with, so the tests fetch a new one after the account changes. Menus close through the
 * event loop, which is why their end is waited for.
 */
#include "shell_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "theme/theme.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_scope.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/logo_type.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"
#include "views/top_bar.h"

#include "test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravel::testing {
namespace {

using TopBarTest = ShellTest;

// Clicks as a user would and returns the menu the bar then holds. It is null if none opened, so
// most callers assert on it before going on.
PopupMenu* openMenu(TopBar* bar)
{
    QTest::mouseClick(bar->menuButton(), Qt::LeftButton);
    return bar->menu();
}

// Looks rows up by object name and not by text, so it works in any language. An unknown name gives
// null.
QPushButton* item(PopupMenu* menu, const QString& name)
{
    return menu->findChild<QPushButton*>(name);
}

// A page of its own with a bar, for routes the test sets up.
QWidget* pageWithBar(const RouteState&)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new TopBar(new QLabel(QStringLiteral("title"))));
    layout->addStretch(1);
    return page;
}

TEST_F(TopBarTest, SignedOutMenuOffersSignInThenThePickers)
{
    TopBar* bar = freshTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), TopBar::barHeight);
    EXPECT_EQ(bar->width(), app->width());
    EXPECT_FALSE(bar->hasSignedInMenu());

    PopupMenu* menu = openMenu(bar);
    ASSERT_NE(menu, nullptr);
    // The whole outline is compared, so an added, missing or reordered row fails here, and so does
    // any account row shown to someone signed out.
    EXPECT_EQ(outline(menu), (QStringList{QStringLiteral("Sign in or sign up"), QStringLiteral("--"),
                                          QStringLiteral("ThemeDropDown"), QStringLiteral("LocaleDropDown"),
                                          QStringLiteral("TextSizeDropDown"), QStringLiteral("Reduce motion")}));
    EXPECT_EQ(item(menu, QStringLiteral("topBarSignInOrUp"))->height(), 48);

    QTest::mouseClick(item(menu, QStringLiteral("topBarSignInOrUp")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app).count() == 0; }));
    EXPECT_EQ(router().location(), QStringLiteral("/sign-in-or-up"));
    // Sign-in is pushed over the tabs, so the page the user came from stays underneath.
    EXPECT_EQ(router().pageCount(), 2);
}

TEST_F(TopBarTest, SignedInMenuNamesTheMemberAndOpensTheProfile)
{
    // The second case has an account but no stored profile, so the handle row shows a bare "@".
    const struct {
        QString storedUsername;
        QString firstRow;
    } cases[] = {{QStringLiteral("mulder"), QStringLiteral("@mulder")}, {QString(), QStringLiteral("@")}};
    for (const auto& c : cases) {
        signIn(c.storedUsername);
        TopBar* bar = freshTopBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->hasSignedInMenu());
        PopupMenu* menu = openMenu(bar);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(outline(menu), (QStringList{c.firstRow, QStringLiteral("--"), QStringLiteral("Profile"),
                                              QStringLiteral("ThemeDropDown"), QStringLiteral("LocaleDropDown"),
                                              QStringLiteral("TextSizeDropDown"), QStringLiteral("Reduce motion"),
                                              QStringLiteral("Sign out")}));
        for (QPushButton* button : menu->findChildren<QPushButton*>())
            EXPECT_EQ(button->height(), 48) << button->text().toStdString();
        auto* arrow = menu->findChild<QLabel*>(QStringLiteral("topBarProfileArrow"));
        ASSERT_NE(arrow, nullptr);
        EXPECT_FALSE(arrow->pixmap().isNull());

        // The handle only closes the menu.
        QTest::mouseClick(item(menu, QStringLiteral("topBarUsername")), Qt::LeftButton);
        // The bar lets go of its menu once it has closed. Waiting for that makes the next openMenu
        // return a new menu and not the one on its way out.
        EXPECT_TRUE(waitUntil([&] { return !bar->menu(); }));
        EXPECT_EQ(router().location(), QStringLiteral("/posts/me"));

        menu = openMenu(bar);
        QTest::mouseClick(item(menu, QStringLiteral("topBarProfile")), Qt::LeftButton);
        EXPECT_EQ(router().location(), QStringLiteral("/private-profile"));
        EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app).count() == 0; }));
        // Both steps are needed before the next case. signIn with an empty name stores no profile,
        // so without the reset the one from this round would still be there.
        services->accounts().signOut();
        UserProfilePreferences::reset();
    }
}

TEST_F(TopBarTest, SignOutClearsEveryPreferenceConfirmsAndGoesHomeKeepingThemeAndLanguage)
{
    signIn(QStringLiteral("scully"));
    PreferenceStore& store = services->preferences();
    // Waits for the change to finish, because the theme key has to be in the store before the
    // checks below.
    await(themeScope->notifier().updateThemeMode(ThemeMode::Dark));
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    store.setString(Localization::savedLanguageKey, QStringLiteral("de"));
    // A reply draft and a map choice have nothing to do with the account. They show that signing
    // out empties the whole store and not just the profile.
    store.setString(QStringLiteral("draftBodyOfReply_abc"), QStringLiteral("half a thought"));
    store.setString(QStringLiteral("mapPreference"), QStringLiteral("googleMaps"));
    // Makes sure there is something to clear, so that the empty store at the end means something.
    for (const QString key : {ThemeChangeNotifier::themeModeKey, UserProfilePreferences::key})
        ASSERT_TRUE(store.contains(key)) << key.toStdString();
    ASSERT_TRUE(waitUntil([] { return Theme::tokens().dark; }));

    QList<LogRecord> records;
    // Keeps only the bar's own records, so what other loggers write during the sign-out does not
    // change the expected count of two.
    NamedLogger::setPrinter([&](const LogRecord& r) {
        if (r.loggerName == QStringLiteral("Top Bar"))
            records << r;
    });
    TopBar* bar = freshTopBar();
    ASSERT_NE(bar, nullptr);
    PopupMenu* menu = openMenu(bar);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(item(menu, QStringLiteral("topBarSignOut")), Qt::LeftButton);
    NamedLogger::resetPrinter();

    // Read after the sign-out, when German is still in force, so the message bar and the log
    // record are both expected in German.
    const QString confirmation = Localization::instance().text(QStringLiteral("auth.signoutSuccess"));
    EXPECT_TRUE(store.keys().isEmpty()) << store.keys().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(services->accounts().currentUser().has_value());
    ASSERT_NE(MessageBars::of(app).current(), nullptr);
    EXPECT_EQ(MessageBars::of(app).current()->text(), confirmation);
    EXPECT_FALSE(MessageBars::of(app).current()->hasAction());
    // Signing out starts over from the posts tab with a single page, so there is no way back to a
    // page built for the signed-in member.
    EXPECT_EQ(router().location(), QStringLiteral("/posts"));
    EXPECT_EQ(router().pageCount(), 1);
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app).count() == 0; }));
    // What is in force stays until the next start.
    EXPECT_TRUE(Theme::tokens().dark);
    EXPECT_EQ(Localization::instance().currentLanguage(), QStringLiteral("de"));

    // The order matters: the preferences are cleared first and the confirmation comes second.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].message, QStringLiteral("cleared shared prefs; profile is PreferenceStore{}"));
    EXPECT_EQ(records[1].level, LogLevel::Info);
    EXPECT_EQ(records[1].message, confirmation);

    // The new page's bar offers signing in.
    EXPECT_FALSE(freshTopBar()->hasSignedInMenu());
}

TEST_F(TopBarTest, SignOutFromABarNoLongerShownNeitherConfirmsNorNavigates)
{
    signIn(QStringLiteral("skinner"));
    TopBar* bar = freshTopBar();
    ASSERT_NE(bar, nullptr);
    // The pushed page hides the bar but keeps it alive, so its pointer can still be used below.
    auto pushed = router().push(QStringLiteral("/somewhere-else"));
    ASSERT_FALSE(bar->isVisible());

    // Called directly, as a hidden bar has no menu button to click. The data is still cleared and
    // the account signed out; only the message and the navigation depend on the bar being shown.
    bar->signOut();
    EXPECT_TRUE(services->preferences().keys().isEmpty());
    EXPECT_FALSE(services->accounts().currentUser().has_value());
    EXPECT_EQ(MessageBars::of(app).current(), nullptr);
    EXPECT_EQ(router().location(), QStringLiteral("/somewhere-else"));
    EXPECT_EQ(router().pageCount(), 2);
}

TEST_F(TopBarTest, DefaultLeadingOpensTheDrawerOnABasePageAndGoesBackOnAPushedOne)
{
    // Both routes build the same page, so any difference in the leading control comes from the
    // page's place in the router and not from its content.
    router().setRoutes({{QStringLiteral("/"), pageWithBar}, {QStringLiteral("/pushed"), pageWithBar}}, pageWithBar);
    router().go(QStringLiteral("/"));
    TopBar* base = router().currentPage()->findChild<TopBar*>();
    ASSERT_NE(base->leading(), nullptr);
    EXPECT_EQ(base->leading()->objectName(), QStringLiteral("topBarDrawerButton"));
    // The title follows the leading control with no gap.
    QCoreApplication::processEvents();
    // QRect::right() is the last pixel inside, so a control 48 wide at 0 ends at 47 and the title
    // has to start at 48.
    EXPECT_EQ(base->title()->geometry().left(), base->leading()->geometry().right() + 1);

    auto pushed = router().push(QStringLiteral("/pushed"));
    TopBar* top = router().currentPage()->findChild<TopBar*>();
    ASSERT_NE(top->leading(), nullptr);
    EXPECT_EQ(top->leading()->objectName(), QStringLiteral("topBarBackButton"));
    // Going back removes the pushed page and its bar, so top must not be used after this click.
    // The base bar was only covered and is clicked next.
    QTest::mouseClick(qobject_cast<QToolButton*>(top->leading()), Qt::LeftButton);
    EXPECT_EQ(router().pageCount(), 1);
    EXPECT_EQ(router().location(), QStringLiteral("/"));

    QTest::mouseClick(qobject_cast<QToolButton*>(base->leading()), Qt::LeftButton);
    OverlayLayer* drawer = OverlayStack::of(app).top();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->kind(), OverlayLayer::Kind::Drawer);
    EXPECT_EQ(drawer->content()->objectName(), QStringLiteral("SideDrawer"));

    // A screen's own leading control replaces the default.
    auto* close = new QToolButton;
    // This bar stands alone, outside the router's pages. Neither default button may be created
    // when a control is passed in.
    TopBar own(new QLabel(QStringLiteral("title")), close);
    own.show();
    EXPECT_EQ(own.leading(), close);
    EXPECT_EQ(own.findChild<QToolButton*>(QStringLiteral("topBarDrawerButton")), nullptr);
    EXPECT_EQ(own.findChild<QToolButton*>(QStringLiteral("topBarBackButton")), nullptr);
}

TEST_F(TopBarTest, MenuOpensUnderItsButtonInsideTheWindow)
{
    signIn(QStringLiteral("mulder"));
    TopBar* bar = freshTopBar();
    PopupMenu* menu = openMenu(bar);
    ASSERT_NE(menu, nullptr);
    // Button and menu have different parents, so both are mapped into the app's coordinates before
    // they are compared.
    const QRect button(bar->menuButton()->mapTo(app, QPoint(0, 0)), bar->menuButton()->size());
    const QRect placed(menu->mapTo(app, QPoint(0, 0)), menu->size());
    // The menu starts on the first pixel row below the button, with no gap and no overlap.
    EXPECT_EQ(placed.top(), button.bottom() + 1);
    EXPECT_TRUE(app->rect().contains(placed));
    saveScreenshot(window.get(), QStringLiteral("home-menu"));
}

TEST_F(TopBarTest, MenuRetextsWhenTheLanguageChangesWhileOpen)
{
    TopBar* bar = freshTopBar();
    PopupMenu* menu = openMenu(bar);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    // Lets the posted language change reach the open menu before its text is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(item(menu, QStringLiteral("topBarSignInOrUp"))->text(),
              Localization::instance().text(QStringLiteral("auth.signInOrUp")));
    // Rules out a German lookup that merely returns the English text, which would let the check
    // above pass with nothing changed.
    EXPECT_NE(item(menu, QStringLiteral("topBarSignInOrUp"))->text(), QStringLiteral("Sign in or sign up"));

    // The menu floats above the pages but goes with its bar.
    QPointer<PopupMenu> guard(menu);
    // The menu is not a part of the bar's own area, so this shows that it does not outlive the
    // bar. Its removal may take a turn of the event loop, hence the guard and the wait.
    delete bar;
    EXPECT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(router().overlayCount(), 0);
}

}  // namespace
}  // namespace oravel::testing
