/*
 * Checks that text really renders in the bundled faces and that emoji come out in colour. The
 * first test fills a page with widgets for the text roles, the button roles and several special
 * controls, notes the face expected for each, and compares them once the page is shown; it does
 * this for the light and the dark theme. The second draws one emoji and counts its coloured
 * pixels. Both register the bundled fonts before anything else, since a missing family would
 * quietly be replaced by another.
 */
#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/logo_type.h"
#include "views/popup_menu.h"
#include "views/subtitle.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oravel {
namespace {

// The bundled face each weight the theme asks for must come from: the files
// name their medium and extra-bold faces as families of their own.
struct Face {
    QString family;
    QString style;
};

// Maps a weight to the nearest bundled face. The limits lie halfway between the usual steps and
// are tested from heavy to light: 800 gives ExtraBold, 700 Bold, 500 Medium and 400 Regular, while
// 600 falls below 650 and gives Medium.
Face poppinsFace(int weight)
{
    if (weight >= 750)
        return {QStringLiteral("Poppins ExtraBold"), QStringLiteral("Regular")};
    if (weight >= 650)
        return {QStringLiteral("Poppins"), QStringLiteral("Bold")};
    if (weight >= 450)
        return {QStringLiteral("Poppins Medium"), QStringLiteral("Regular")};
    return {QStringLiteral("Poppins"), QStringLiteral("Regular")};
}

// One widget with the face it should show and a label for failure messages. The widget is
// borrowed: the page owns it, so a sample must not be used after the page is gone.
struct Sample {
    std::string what;
    QWidget* widget;
    Face face;
};

// Compares the face Qt actually picked, through QFontInfo, with the expected one. ensurePolished()
// comes first because a style sheet may change the font only when the widget is polished.
void expectFace(const Sample& sample)
{
    sample.widget->ensurePolished();
    const QFontInfo info(sample.widget->font());
    EXPECT_EQ(info.family().toStdString(), sample.face.family.toStdString()) << sample.what << " asks for " << sample.widget->font().families().join(',').toStdString()
                                                 << " weight " << sample.widget->font().weight();
    EXPECT_EQ(info.styleName().toStdString(), sample.face.style.toStdString()) << sample.what;
}

TEST(Fonts, EveryWeightOfTheThemeRendersInItsBundledFace)
{
    Fonts::registerBundled();
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        // Applied before the widgets are made, so the page is built and polished under this theme.
        Theme::instance().apply(*theme);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        std::vector<Sample> samples;
        // Adding the widget to the layout makes the page its owner, so the plain new calls below
        // do not leak.
        const auto add = [&](std::string what, QWidget* widget, Face face) {
            layout->addWidget(widget);
            samples.push_back({std::move(what), widget, std::move(face)});
        };
        for (int i = 0; i < textRoleCount; ++i) {
            const auto role = TextRole(i);
            // These two roles have no Poppins expectation here; the subtitle is checked further
            // down against Montserrat.
            if (role == TextRole::Subtitle || role == TextRole::MetadataValue)
                continue;
            auto* label = new QLabel(QStringLiteral("Sample"));
            setTextRole(label, role);
            add(roleName(role).toStdString(), label, poppinsFace(theme->role(role).weight));
        }
        for (int i = 0; i < buttonRoleCount; ++i) {
            auto* button = new QPushButton(QStringLiteral("Button"));
            setButtonRole(button, ButtonRole(i));
            // The weights are spelled out here and not read from the theme. A new button role is
            // expected at 500 unless it gets a case of its own.
            const int weight = ButtonRole(i) == ButtonRole::MessageBarAction ? 700 : ButtonRole(i) == ButtonRole::Icon ? 400 : 500;
            add("button " + roleName(ButtonRole(i)).toStdString(), button, poppinsFace(weight));
        }
        add("plain label", new QLabel(QStringLiteral("Plain")), poppinsFace(400));
        add("drop-down", new QComboBox, poppinsFace(400));
        layout->addWidget(new LogoType);
        auto* drawerTitle = new QLabel(QStringLiteral("About"));
        drawerTitle->setObjectName(QStringLiteral("drawerEntryTitle"));
        add("drawer entry", drawerTitle, poppinsFace(400));
        auto* menuItem = new QPushButton(QStringLiteral("Entry"));
        setSurfaceRole(menuItem, SurfaceRole::MenuItem);
        add("menu entry", menuItem, poppinsFace(400));
        auto* tabBar = new QFrame;
        tabBar->setObjectName(QStringLiteral("homeTabBar"));
        // The tab stays a child of the bar so that it is styled in its place. Passing it to add()
        // would move it out to the page, so its sample is pushed directly.
        auto* tab = new QToolButton(tabBar);
        tab->setText(QStringLiteral("Posts"));
        new QHBoxLayout(tabBar);
        tabBar->layout()->addWidget(tab);
        layout->addWidget(tabBar);
        samples.push_back({"tab label", tab, poppinsFace(500)});
        add("subtitle", new Subtitle(QStringLiteral("WHERE")), {QStringLiteral("Montserrat"), QStringLiteral("Regular")});

        // The checks wait until the page is complete and shown, as a widget's font can also depend
        // on its ancestors.
        page.show();
        for (const Sample& sample : samples)
            expectFace(sample);
        // The logo's word is its inner label.
        auto* word = page.findChild<QLabel*>(QStringLiteral("logoTypeName"));
        ASSERT_NE(word, nullptr);
        expectFace({"logo word label", word, poppinsFace(700)});
    }
    // The theme is shared by the whole process, so later tests get the light one back.
    Theme::instance().apply(lightThemeData());
}

}  // namespace
}  // namespace oravel

namespace oravel {
namespace {

// An emoji in a post is drawn in colour from the system's colour emoji face,
// not as a box: the app's families end with it, and the machine has it
// (the install script puts it there).
TEST(Fonts, EmojiAreDrawnInColour)
{
    Fonts::registerBundled();
    // Both conditions are asserted first, so a missing family or font package is reported as such
    // and not as a colourless picture.
    ASSERT_TRUE(Fonts::families(Fonts::poppins).contains(QStringLiteral("Noto Color Emoji")));
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        << "fonts-noto-color-emoji is not installed";
    QLabel label(QString::fromUtf8("\xF0\x9F\x9B\xB8"));  // a flying saucer
    QFont font;
    font.setFamilies(Fonts::families(Fonts::poppins));
    font.setPixelSize(40);
    label.setFont(font);
    // Black, white and the greys between them have no saturation, so a plain glyph or box on this
    // background does not count as coloured.
    label.setStyleSheet(QStringLiteral("background: white; color: black;"));
    label.resize(80, 80);
    const QImage shot = label.grab().toImage();
    int coloured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            coloured += QColor(shot.pixel(x, y)).hslSaturation() > 80 ? 1 : 0;
    // At pixel ratio 1 the picture has 80 x 80 = 6400 pixels; more than 40 with a saturation above
    // 80 of 255 are enough.
    EXPECT_GT(coloured, 40) << "the emoji is drawn without colour (a box or a monochrome glyph)";
}

}  // namespace
}  // namespace oravel
