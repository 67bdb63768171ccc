#include "shell_fixture.h"

#include "app/app.h"
#include "app/router.h"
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
#include <QMessageBox>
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
        OverlayLayer* layer = OverlayStack::of(app).top();
        return layer ? qobject_cast<SideDrawer*>(layer->content()) : nullptr;
    }
};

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
        Theme::instance().apply(*theme);
        auto* title = drawer->entries().first()->findChild<QLabel*>(QStringLiteral("drawerEntryTitle"));
        title->ensurePolished();
        EXPECT_EQ(title->palette().color(QPalette::WindowText).rgb(), (theme->dark ? theme->listText : theme->onSurface).rgb());
    }

    QPointer<SideDrawer> guard(drawer);
    QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(OverlayStack::of(app).count(), 0);
    EXPECT_EQ(router().location(), QStringLiteral("/posts/me"));
}

TEST_F(SideDrawerTest, EntriesOpenTheSitePagesAndTheMailboxInTheBrowser)
{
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
    EXPECT_EQ(router().pageCount(), 2);
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app).count() == 0; }));
}

TEST_F(SideDrawerTest, AboutBoxShowsTheTitleAndVersionOnceThePackageInformationArrives)
{
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->versionText(), QStringLiteral("Unknown+Unknown"));
    // Opened before the answer: the box shows it when it comes.
    QTest::mouseClick(drawer->entry("pages.about"), Qt::LeftButton);
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("aboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());  // shown without blocking this test
    EXPECT_EQ(box->text(), QStringLiteral("ORAVEL"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Unknown+Unknown"));
    ASSERT_TRUE(waitUntil([&] { return drawer->hasPackageInfo(); }));
    const auto& info = PluginRegistry::global().require<PackageInfo>();
    ASSERT_FALSE(info.version().isEmpty());
    EXPECT_EQ(box->informativeText(), info.version() + QLatin1Char('+') + info.buildNumber());
    QPointer<QMessageBox> guard(box);
    box->button(QMessageBox::Close)->click();
    EXPECT_TRUE(waitUntil([&] { return !guard; }));
}

TEST_F(SideDrawerTest, HeaderAnimationPlaysOnceForEachNewDrawer)
{
    SideDrawer* first = openDrawer();
    ASSERT_NE(first, nullptr);
    QVariantAnimation* animation = first->headerAnimation();
    EXPECT_EQ(animation->duration(), SideDrawer::headerAnimationMs);
    EXPECT_EQ(animation->loopCount(), 1);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    auto* button = qobject_cast<DrawerCloseButton*>(first->closeButton());
    ASSERT_TRUE(waitUntil([&] { return button->progress() > 0.05; }));
    EXPECT_LT(button->progress(), 1.0);

    QPointer<SideDrawer> guard(first);
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !guard; }));

    SideDrawer* second = openDrawer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->headerAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_LT(second->headerAnimation()->currentTime(), SideDrawer::headerAnimationMs / 2);
    EXPECT_LT(qobject_cast<DrawerCloseButton*>(second->closeButton())->progress(), 0.5);
    // The package information is asked for again by the new drawer.
    EXPECT_TRUE(waitUntil([&] { return second->hasPackageInfo(); }));
}

TEST_F(SideDrawerTest, TheDrawerRouteShowsItAsAPageThatClosesBackward)
{
    router().go(QStringLiteral("/side-drawer"));
    auto* alone = qobject_cast<SideDrawer*>(router().currentPage());
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->headerAnimation()->state(), QAbstractAnimation::Running);
    QTest::mouseClick(alone->closeButton(), Qt::LeftButton);
    EXPECT_EQ(router().location(), QStringLiteral("/"));

    auto pushed = router().push(QStringLiteral("/side-drawer"));
    auto* onTop = qobject_cast<SideDrawer*>(router().currentPage());
    ASSERT_NE(onTop, nullptr);
    QTest::mouseClick(onTop->closeButton(), Qt::LeftButton);
    EXPECT_EQ(router().pageCount(), 1);
    EXPECT_EQ(router().location(), QStringLiteral("/"));
}

TEST_F(SideDrawerTest, SlidesInAtTheLeadingEdgeOverTheWholeHeight)
{
    SideDrawer* drawer = openDrawer();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return drawer->geometry().left() == 0; }));
    EXPECT_EQ(drawer->height(), app->height());
    EXPECT_LT(drawer->width(), app->width());
    saveScreenshot(window.get(), QStringLiteral("home-drawer"));
}

TEST(SideDrawerWithoutPlatform, KeepsUnknownVersionAndOffersNoMailbox)
{
    PluginRegistry::global().clear();
    SideDrawer drawer;
    drawer.show();
    QTest::qWait(20);
    EXPECT_FALSE(drawer.hasPackageInfo());
    EXPECT_EQ(drawer.entries().size(), 5);
    EXPECT_EQ(drawer.entry("pages.mailbox"), nullptr);
    QTest::mouseClick(drawer.entry("pages.about"), Qt::LeftButton);
    auto* box = drawer.findChild<QMessageBox*>(QStringLiteral("aboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), QStringLiteral("Unknown+Unknown"));
    box->close();
}

}  // namespace
}  // namespace oravel::testing
