/*
 * Exercises the small shared controls one at a time: the logo, icons, a button, a text view with
 * links, a subtitle and a spacer. Widgets live on the stack and are driven by QTest mouse events
 * or direct signal emission, and the results are read back through signals, getters and rendered
 * pixels. The logo tests change process-wide state, the translations and the root navigator key,
 * and undo it before they end. Where a change reaches a widget as a posted event, the test runs
 * the event loop before it checks.
 */
#include "app/navigator_key.h"
#include "app/router.h"
#include "helpers/spacer.h"
#include "look_fixture.h"
#include "platform/l10n/localization.h"
#include "test_support.h"
#include "theme/fonts.h"
#include "views/adaptive_button.h"
#include "views/adaptive_icon.h"
#include "views/icons.h"
#include "views/link_text_view.h"
#include "views/logo_mark.h"
#include "views/logo_type.h"
#include "views/subtitle.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace oravel {
namespace {

TEST(LogoType, ShowsTheProductNameAndTheTranslatedTitleWhenItDiffers)
{
    EXPECT_EQ(LogoType::nameFor(QStringLiteral("ORAVEL")), QStringLiteral("ORAVEL"));
    // The comparison is case-sensitive: "Oravel" counts as a different title and is appended after
    // the bar.
    EXPECT_EQ(LogoType::nameFor(QStringLiteral("Oravel")), QStringLiteral("ORAVEL | Oravel"));
    EXPECT_EQ(LogoType::nameFor(QStringLiteral("أورافيل")), QStringLiteral("ORAVEL | أورافيل"));

    // Declared before the logo, so it is destroyed after it: the logo finds the test titles when
    // it is built and is gone when the translations are put back.
    testing::FixtureTranslations fixture;
    LogoType logo;
    EXPECT_EQ(logo.text(), QStringLiteral("ORAVEL"));
    Localization::instance().setLanguage(QStringLiteral("de"));
    QCoreApplication::processEvents();  // the language change reaches widgets as an event
    EXPECT_EQ(logo.text(), QStringLiteral("ORAVEL | Oravel Deutsch"));
    // The Russian title equals the product name again, so the German suffix must disappear. This
    // shows that the text is rebuilt on each change and not merely added to.
    Localization::instance().setLanguage(QStringLiteral("ru"));
    QCoreApplication::processEvents();
    EXPECT_EQ(logo.text(), QStringLiteral("ORAVEL"));
}

TEST(LogoType, TappingGoesHome)
{
    QStackedWidget host;
    Router router(&host);
    const auto page = [](const RouteState&) { return new QWidget; };
    router.setRoutes({{QStringLiteral("/"), page}, {QStringLiteral("/profile"), page}}, page);
    NavigatorKey::root().attach(&router);
    // Starting away from "/" gives the later location check its meaning; from "/" a tap that did
    // nothing would pass too.
    router.go(QStringLiteral("/profile"));

    LogoType logo;
    // The logo is never shown, so no layout sizes it; the click position below needs a real width
    // and height.
    logo.resize(logo.sizeHint());
    QSignalSpy tapped(&logo, &LogoType::tapped);
    // Four pixels from the right edge, so the far end of the logo must react as well.
    QTest::mouseClick(&logo, Qt::LeftButton, {}, QPoint(logo.width() - 4, logo.height() / 2));
    EXPECT_EQ(tapped.count(), 1);
    EXPECT_EQ(router.location(), QStringLiteral("/"));
    // The key outlives this test but the router is a local, so it is detached before it goes. The
    // checks above are EXPECTs, which lets this line run even when one fails.
    NavigatorKey::root().attach(nullptr);
}

TEST(LogoMark, IsLabelledAndLeavesTapsAlone)
{
    LogoMark mark(25, 25);
    EXPECT_EQ(mark.accessibleName(), QStringLiteral("Logo"));
    // 25 + 8 + 8 = 41 on each side.
    EXPECT_EQ(mark.size(), QSize(41, 41));  // the picture plus an 8-pixel margin
    // With this attribute Qt passes mouse events to whatever lies beneath, so a clickable parent
    // still gets the tap.
    EXPECT_TRUE(mark.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(QFile::exists(LogoMark::assetPath));
}

TEST(AdaptiveIcon, ShowsTheAppleGlyphOnApplePlatformsOnly)
{
    // The platform is an argument here, so both outcomes can be checked on one machine.
    EXPECT_EQ(AdaptiveIcon::choose(QStringLiteral("share"), QStringLiteral("ios_share"), true), QStringLiteral("ios_share"));
    EXPECT_EQ(AdaptiveIcon::choose(QStringLiteral("share"), QStringLiteral("ios_share"), false), QStringLiteral("share"));
    // Without an Apple name the common one is used, even on Apple platforms.
    EXPECT_EQ(AdaptiveIcon::choose(QStringLiteral("share"), QString(), true), QStringLiteral("share"));
    // The constructor is not told the platform, so the expected name has to depend on the build.
    AdaptiveIcon icon(QStringLiteral("share"), QStringLiteral("ios_share"), &ThemeTokens::primary);
#if defined(Q_OS_DARWIN)
    EXPECT_EQ(icon.iconName(), QStringLiteral("ios_share"));
#else
    EXPECT_EQ(icon.iconName(), QStringLiteral("share"));
#endif
}

// Icons are drawn once and kept: asked for again, an icon still comes in the
// colour, size and pixel ratio asked for.
TEST(Icons, EachColourAndSizeIsDrawnAsAskedForAlsoWhenKept)
{
    // Returns the first fully opaque pixel, scanning row by row. Half-transparent edge pixels are
    // passed over because their colour can be off by rounding.
    const auto inkOf = [](const QPixmap& pixmap) {
        const QImage image = pixmap.toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    return QColor(image.pixel(x, y));
        // An invalid colour equals neither red nor blue, so a picture without opaque pixels fails
        // the check.
        return QColor();
    };
    const QString name = QStringLiteral("translate");
    // The second round repeats every request after the others have been served. A store that
    // ignored colour, size or ratio in its key would hand back the wrong picture.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(inkOf(Icons::pixmap(name, Qt::red, 18)), QColor(Qt::red)) << round;
        EXPECT_EQ(inkOf(Icons::pixmap(name, Qt::blue, 18)), QColor(Qt::blue)) << round;
        EXPECT_EQ(Icons::pixmap(name, Qt::red, 24, 1.0).size(), QSize(24, 24)) << round;
        // QPixmap::size() counts device pixels: 24 at ratio 2.0 gives 48.
        EXPECT_EQ(Icons::pixmap(name, Qt::red, 24, 2.0).size(), QSize(48, 48)) << round;
        EXPECT_EQ(Icons::pixmap(name, Qt::red, 24, 2.0).devicePixelRatio(), 2.0) << round;
    }
    // An unknown name must not bring up a substitute glyph; (9, 9) is the middle of an 18-pixel
    // icon.
    EXPECT_EQ(Icons::pixmap(QStringLiteral("no-such-icon"), Qt::red, 18).toImage().pixelColor(9, 9).alpha(), 0);
}

TEST(AdaptiveButton, ATapAnywhereInItsAreaRunsTheAction)
{
    int taps = 0;
    AdaptiveButton button(QStringLiteral("edit"), QString(), QStringLiteral("Edit"), [&] { ++taps; });
    button.resize(button.sizeHint());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(2, 2));  // the margin
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.icon()->geometry().center());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.icon()->geometry().right() + 4, button.height() / 2));  // the gap
    // One run per tap: if the icon or the gap swallowed its click, the count would fall short of
    // 3.
    EXPECT_EQ(taps, 3);
}

TEST(LinkTextView, TappingALinkSpanEmitsIt)
{
    LinkTextView view;
    const QString text = QStringLiteral("Seen at [51.5, -0.1] by @ana <b>");
    // A span is a start and a length in the plain text. The brackets open at 8 and the 12
    // characters end at 19; "@ana" takes 24 to 27.
    const LinkSpan place{8, 12, QStringLiteral("coordinates"), QStringLiteral("51.5,-0.1")};
    const LinkSpan tag{24, 4, QStringLiteral("userTag"), QStringLiteral("ana")};
    // The text has 32 characters, so the last span, 30 + 50 = 80, runs beyond it. The tag is
    // passed before the place on purpose, to test the ordering.
    view.setContent(text, {tag, place, {30, 50, QStringLiteral("url"), QStringLiteral("outside")}});
    ASSERT_EQ(view.spans().size(), 2);  // the span past the end is dropped
    EXPECT_TRUE(view.text().contains(QStringLiteral("&lt;b&gt;")));  // the text is not markup
    QSignalSpy tapped(&view, &LinkTextView::spanTapped);
    // Link numbers follow the position in the text, not the order passed in: the place at 8 is 0
    // and the tag at 24 is 1.
    emit view.linkActivated(QStringLiteral("span:1"));
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.first().first().value<LinkSpan>(), tag);

    // Over a link the pointer becomes a pointing hand.
    view.resize(400, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QFontMetrics metrics(view.font());
    // The first 26 characters end just after "@a", so this x falls inside the tag.
    const int tagX = metrics.horizontalAdvance(text.left(26));
    // The line box is taller than the glyphs (line height 1.8): look down the tag's column.
    std::optional<QPoint> overTag;
    // Tries every second pixel downwards and stops at the first height where the cursor changes;
    // that point is reused for the click below.
    for (int y = 1; y < view.height() && !overTag; y += 2) {
        QTest::mouseMove(&view, QPoint(tagX, y));
        QCoreApplication::processEvents();
        if (view.cursor().shape() == Qt::PointingHandCursor)
            overTag = QPoint(tagX, y);
    }
    ASSERT_TRUE(overTag.has_value());
    QTest::mouseMove(&view, QPoint(2, overTag->y()));  // "Seen" is plain text
    QCoreApplication::processEvents();
    EXPECT_NE(view.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&view, Qt::LeftButton, {}, *overTag);
    // The emission by hand was the first signal, so the real click must bring the second.
    ASSERT_TRUE(testing::waitUntil([&] { return tapped.count() == 2; }, 1000));
    EXPECT_EQ(tapped.last().first().value<LinkSpan>(), tag);
}

TEST(SmallControls, SubtitleAndSpacer)
{
    // Must come first, or QFontInfo, which reports the face really used, could name a substitute.
    Fonts::registerBundled();
    Subtitle subtitle(QStringLiteral("WHERE AND WHEN"));
    EXPECT_EQ(QFontInfo(subtitle.font()).family(), QStringLiteral("Montserrat"));
    EXPECT_EQ(subtitle.font().pixelSize(), 14);
    EXPECT_DOUBLE_EQ(subtitle.font().letterSpacing(), 1.5);
    // The spacer has no parent here, so the test owns and frees it.
    std::unique_ptr<QWidget> gap(spacer(24));
    EXPECT_EQ(gap->height(), 24);
    EXPECT_EQ(gap->sizeHint().height() <= 24 || gap->maximumHeight() == 24, true);
}

}  // namespace
}  // namespace oravel
