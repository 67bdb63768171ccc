/*
 * Checks the side drawer from both ends: opened over the app from a top bar, and shown as a page
 * by its own route. Most tests call openDrawer, which clicks the leading control of a fresh
 * my-posts bar and takes the drawer from the top overlay layer; they then click entries and look
 * at the router, the overlay stack or the recorded addresses. Closing and the package information
 * finish later through the event loop, so those results are waited for with waitUntil. The last
 * test builds a drawer with no app around it and an empty plugin registry.
 */
#include "shell_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "app/routes.h"
#include "helpers/alert_panel.h"
#include "platform/l10n/localization.h"
#include "theme/fonts.h"
#include "oravel/build_config.h"
#include "platform/backend/embedded_backend.h"
#include "platform/system/package_info.h"
#include "platform/system/plugin_registry.h"
#include "side_drawer/drawer_close_button.h"
#include "side_drawer/drawer_entry.h"
#include "side_drawer/side_drawer.h"
#include "theme/theme.h"
#include "views/logo_type.h"
#include "views/overlay_stack.h"
#include "views/top_bar.h"

#include "test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

namespace oravel::testing {
namespace {

class SideDrawerTest : public ShellTest {
protected:
    // Opens the drawer from the my-posts tab's bar.
    SideDrawer* openDrawer()
    {
        TopBar* bar = freshTopBar();
        if (!bar || !bar->leading())
            return nullptr;
        QTest::mouseClick(qobject_cast<QToolButton*>(bar->leading()), Qt::LeftButton);
        // The click adds the drawer as the topmost layer. If nothing opened, or something else is
        // on top, the result is null and the caller's assertion stops the test.
        OverlayLayer* layer = OverlayStack::of(app).top();
        return layer ? qobject_cast<SideDrawer*>(layer->content()) : nullptr;
    }
};

// Joins icon and title, as in "info:About", so one list comparison checks the order, the icons and
// the labels together.
QStringList titles(const SideDrawer* drawer)
{
    QStringList out;
    for (const DrawerEntry* entry : drawer->entries())
        out << entry->iconName() + QLatin1Char(':') + entry->title();
    return out;
}

TEST_F(SideDrawerTest, ShowsItsHeaderAndEntriesWithTheLocalMailboxOnTheEmbeddedBackend)
{
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    // The sixth entry, the local mailbox, depends on the embedded backend. The test without a
    // platform at the end expects only the first five.
    EXPECT_EQ(titles(drawer), (QStringList{QStringLiteral("info:About"), QStringLiteral("question_answer:FAQ"),
                                           QStringLiteral("receipt:Terms of Service"), QStringLiteral("security:Privacy Policy"),
                                           QStringLiteral("mail:Contact us"), QStringLiteral("send:Local mailbox")}));
    auto* header = drawer->findChild<QWidget*>(QStringLiteral("drawerHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), SideDrawer::headerHeight);
    EXPECT_NE(header->findChild<LogoType*>(), nullptr);
    EXPECT_EQ(drawer->closeButton()->accessibleName(), QStringLiteral("Close drawer"));
    EXPECT_EQ(drawer->property("surfaceRole").toString(), QStringLiteral("drawer"));
    // Entries are coloured like menu entries, and follow a theme change.
    for (const ThemeTokens* theme : {&darkThemeData(), &lightThemeData()}) {
        // Dark is applied first and light last, so the second round proves that an open drawer
        // recolours. Dark themes colour the entries with listText, light ones with onSurface.
        Theme::instance().apply(*theme);
        auto* title = drawer->entries().first()->findChild<QLabel*>(QStringLiteral("drawerEntryTitle"));
        // Style rules reach the palette when the widget is polished, so this comes before the
        // colour is read.
        title->ensurePolished();
        EXPECT_EQ(title->palette().color(QPalette::WindowText).rgb(), (theme->dark ? theme->listText : theme->onSurface).rgb());
    }

    // The guard turns null when the drawer is destroyed. The plain pointer must not be used after
    // the close click.
    QPointer<SideDrawer> guard(drawer);
    QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(OverlayStack::of(app).count(), 0);
    EXPECT_EQ(router().location(), QStringLiteral("/posts/me"));
}

TEST_F(SideDrawerTest, EntriesOpenTheSitePagesAndTheMailboxInTheBrowser)
{
    // Must exist before the first entry is clicked, or the click would go to the real system
    // browser.
    UrlRecorder browser;
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    const QString site = QString::fromUtf8(build_config::siteUrl);
    const struct {
        const char* key;
        QUrl expected;
    } cases[] = {{"pages.faq", QUrl(site + QStringLiteral("/faq/"))},
                 {"pages.tos", QUrl(site + QStringLiteral("/tos/"))},
                 {"pages.pp", QUrl(site + QStringLiteral("/pp/"))},
                 {"pages.mailbox", services->embedded().mailboxUrl()}};
    for (const auto& c : cases) {
        // Cleared in each round, so comparing with a list of one address proves that the click
        // opened exactly that address, and only once.
        browser.opened.clear();
        ASSERT_NE(drawer->entry(c.key), nullptr) << c.key;
        QTest::mouseClick(drawer->entry(c.key), Qt::LeftButton);
        EXPECT_EQ(browser.opened, QList<QUrl>{c.expected}) << c.key;
    }
    // Nothing moved in the app, and the drawer stays open.
    EXPECT_EQ(router().location(), QStringLiteral("/posts/me"));
    EXPECT_EQ(OverlayStack::of(app).top()->content(), drawer);
}

TEST_F(SideDrawerTest, ContactClosesTheDrawerAndPushesTheFormSelector)
{
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    QTest::mouseClick(drawer->entry("pages.contact"), Qt::LeftButton);
    EXPECT_EQ(router().location(), QStringLiteral("/contact-form-selector"));
    // Two pages mean that the form selector was pushed over the tabs and did not replace them.
    EXPECT_EQ(router().pageCount(), 2);
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app).count() == 0; }));
}

TEST_F(SideDrawerTest, AboutBoxShowsTheTitleAndVersionOnceThePackageInformationArrives)
{
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    // Version and build number are joined with a plus sign, and each reads Unknown until the
    // package information arrives. This check and the one on the box rely on no answer having come
    // yet.
    EXPECT_EQ(drawer->versionText(), QStringLiteral("Unknown+Unknown"));
    // Opened before the answer: the box shows it when it comes.
    QTest::mouseClick(drawer->entry("pages.about"), Qt::LeftButton);
    OverlayStack& overlays = OverlayStack::of(app);
    ASSERT_EQ(overlays.count(), 2);  // above the drawer
    EXPECT_EQ(overlays.top()->kind(), OverlayLayer::Kind::Dialog);
    auto* box = qobject_cast<AlertPanel*>(overlays.top()->content());
    ASSERT_NE(box, nullptr);
    // The drawer keeps hold of the box it opened, which is how it can fill in the version later.
    EXPECT_EQ(box, drawer->aboutBox());
    EXPECT_EQ(box->headline()->text(), QStringLiteral("ORAVEL"));
    EXPECT_EQ(box->textLabel()->text(), QStringLiteral("Unknown+Unknown"));
    EXPECT_FALSE(box->findChild<QLabel*>(QStringLiteral("aboutBoxPicture"))->pixmap().isNull());
    // The keyboard shortcuts, listed under the version.
    const auto* shortcuts = box->findChild<QLabel*>(QStringLiteral("aboutBoxShortcuts"));
    ASSERT_NE(shortcuts, nullptr);
    // Some lines are checked in full and others only by their keys. The dash is outside Latin-1,
    // so the text is read as UTF-8.
    for (const char* line : {"Keyboard shortcuts", "J / K \u2014 Next / previous post", "Ctrl+N \u2014 New story",
                             "Alt+Left", "Esc", "Ctrl+Return \u2014 Send a response or reply"})
        EXPECT_TRUE(shortcuts->text().contains(QString::fromUtf8(line))) << line;
    // The box stays open during the wait, so the check below shows that the same label is updated
    // in place. Version 1.2.0 with build 7 would read "1.2.0+7".
    ASSERT_TRUE(waitUntil([&] { return drawer->hasPackageInfo(); }));
    const auto& info = PluginRegistry::global().require<PackageInfo>();
    ASSERT_FALSE(info.version().isEmpty());
    EXPECT_EQ(box->textLabel()->text(), info.version() + QLatin1Char('+') + info.buildNumber());

    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("aboutBoxOk")), Qt::LeftButton);
    // The button takes away only the top layer, and at once, so the count goes from two to one
    // without waiting.
    EXPECT_EQ(overlays.count(), 1);
    EXPECT_EQ(overlays.top()->content(), drawer);
}

TEST_F(SideDrawerTest, AboutBoxButtonIsTranslatedAndWhole)
{
    // Button and text widths are measured below, so the bundled fonts have to be registered before
    // any text is laid out.
    Fonts::registerBundled();
    for (const char* language : {"en", "ar", "hi", "sw"}) {
        ASSERT_TRUE(Localization::instance().setLanguage(QString::fromLatin1(language)));
        // A language change reaches widgets as posted events. Handling them here lets the widgets
        // already on screen settle before the drawer opens.
        QCoreApplication::processEvents();
        SideDrawer* drawer = openDrawer();
        ASSERT_NE(drawer, nullptr) << language;
        QTest::mouseClick(drawer->entry("pages.about"), Qt::LeftButton);
        AlertPanel* box = drawer->aboutBox();
        ASSERT_NE(box, nullptr) << language;
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("aboutBoxOk"));
        ASSERT_TRUE(waitUntil([&] { return ok->isVisible(); })) << language;
        // The expected label is looked up in the language now in force, so a button left in the
        // previous round's language fails.
        EXPECT_EQ(ok->text(), Localization::instance().text(QStringLiteral("buttons.ok"))) << language;
        // The whole label fits inside the button, and the button inside the box.
        EXPECT_GE(ok->width(), ok->sizeHint().width()) << language;
        // Measures the text itself against the space inside the button's frame and padding, which
        // the size hint comparison above does not show.
        EXPECT_LE(ok->fontMetrics().horizontalAdvance(ok->text()), ok->contentsRect().width()) << language;
        // The button's corner is mapped into the box and the box's corner into the app, because
        // contains needs both rectangles in the same coordinates.
        EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()))) << language;
        EXPECT_TRUE(app->rect().contains(QRect(box->mapTo(app, QPoint(0, 0)), box->size()))) << language;
        saveScreenshot(window.get(), QStringLiteral("about-") + QLatin1String(language));

        // Escape closes the box, then the drawer.
        QTest::keyClick(ok, Qt::Key_Escape);
        // Each Escape removes one layer: two become one, then none. The next language therefore
        // starts with no overlay open.
        EXPECT_EQ(OverlayStack::of(app).count(), 1) << language;
        QTest::keyClick(drawer, Qt::Key_Escape);
        EXPECT_EQ(OverlayStack::of(app).count(), 0) << language;
    }
}

TEST_F(SideDrawerTest, HeaderAnimationPlaysOnceForEachNewDrawer)
{
    SideDrawer* first = openDrawer();
    ASSERT_NE(first, nullptr);
    // The animation belongs to one drawer, so it is fetched again from the second drawer below.
    QVariantAnimation* animation = first->headerAnimation();
    EXPECT_EQ(animation->duration(), SideDrawer::headerAnimationMs);
    EXPECT_EQ(animation->loopCount(), 1);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    auto* button = qobject_cast<DrawerCloseButton*>(first->closeButton());
    // Some progress proves that the running animation drives the button. The check below that it
    // is still under 1.0 shows that it was caught midway.
    ASSERT_TRUE(waitUntil([&] { return button->progress() > 0.05; }));
    EXPECT_LT(button->progress(), 1.0);

    QPointer<SideDrawer> guard(first);
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    // Waits until the first drawer is really gone, so the next click on the bar opens a new one.
    ASSERT_TRUE(waitUntil([&] { return !guard; }));

    SideDrawer* second = openDrawer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->headerAnimation()->state(), QAbstractAnimation::Running);
    // A new drawer starts its animation from the beginning. One that carried on from the first
    // drawer would already be past the halfway mark here.
    EXPECT_LT(second->headerAnimation()->currentTime(), SideDrawer::headerAnimationMs / 2);
    EXPECT_LT(qobject_cast<DrawerCloseButton*>(second->closeButton())->progress(), 0.5);
    // The package information is asked for again by the new drawer.
    EXPECT_TRUE(waitUntil([&] { return second->hasPackageInfo(); }));
}

TEST_F(SideDrawerTest, TheDrawerRouteShowsItAsAPageThatClosesBackward)
{
    // After go there is no page under the drawer, so closing cannot step back and leads to "/"
    // instead.
    router().go(Routes::sideDrawer());
    auto* alone = router().currentPage()->findChild<SideDrawer*>();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->headerAnimation()->state(), QAbstractAnimation::Running);
    QTest::mouseClick(alone->closeButton(), Qt::LeftButton);
    EXPECT_EQ(router().location(), QStringLiteral("/"));

    // Here the drawer opens over the page at "/". Closing takes it off again and leaves that one
    // page.
    router().open(Routes::sideDrawer());
    auto* onTop = router().currentPage()->findChild<SideDrawer*>();
    ASSERT_NE(onTop, nullptr);
    QTest::mouseClick(onTop->closeButton(), Qt::LeftButton);
    EXPECT_EQ(router().pageCount(), 1);
    EXPECT_EQ(router().location(), QStringLiteral("/"));
}

TEST_F(SideDrawerTest, SlidesInAtTheLeadingEdgeOverTheWholeHeight)
{
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    // The drawer slides in from the side, so its left edge reaches 0 only when the movement ends.
    // Size and picture are taken after that.
    ASSERT_TRUE(waitUntil([&] { return drawer->geometry().left() == 0; }));
    EXPECT_EQ(drawer->height(), app->height());
    EXPECT_LT(drawer->width(), app->width());
    saveScreenshot(window.get(), QStringLiteral("home-drawer"));
}

// Uses plain TEST, so there is no fixture, App or backend behind the drawer.
TEST(SideDrawerWithoutPlatform, KeepsUnknownVersionAndOffersNoMailbox)
{
    // Must come before the drawer is built, so that it finds no package information and no backend
    // to ask.
    PluginRegistry::global().clear();
    SideDrawer drawer;
    drawer.show();
    // Gives the event loop time to deliver an answer, so the check below does not pass merely
    // because it ran too early.
    QTest::qWait(20);
    EXPECT_FALSE(drawer.hasPackageInfo());
    EXPECT_EQ(drawer.entries().size(), 5);
    EXPECT_EQ(drawer.entry("pages.mailbox"), nullptr);
    QTest::mouseClick(drawer.entry("pages.about"), Qt::LeftButton);
    AlertPanel* box = drawer.aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textLabel()->text(), QStringLiteral("Unknown+Unknown"));
    // Its window's own overlays hold it.
    OverlayLayer* layer = OverlayStack::of(&drawer).top();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->content(), box);
    // Ends the layer while the drawer, a local object, still exists. The count is checked straight
    // afterwards, with no wait.
    layer->finish();
    EXPECT_EQ(OverlayStack::of(&drawer).count(), 0);
}

}  // namespace
}  // namespace oravel::testing
