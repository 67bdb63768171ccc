/*
 * Pins the colour palettes and the theme tokens built on them. Sampled palette entries are first
 * compared with their HSL values through Qt's conversion, then a few with fixed RGB strings that
 * do not depend on it. The theme test then compares tokens with palette entries by index, so it
 * shows which entry a token uses, while the palette tests show what colour that entry is. Moving
 * an entry within a palette can therefore fail both.
 */
#include "constants/palettes.h"
#include "theme/theme_tokens.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

struct Entry {
    const QList<QColor>* palette;
    int index;
    // Hue is in degrees; saturation and lightness are fractions from 0 to 1.
    double hue, saturation, lightness;
};

TEST(Palettes, EntriesHaveTheirHslValues)
{
    const Entry entries[] = {
        {&whiteColors, 0, 204, 0.05, 0.40}, {&whiteColors, 3, 204, 0.04, 0.80}, {&whiteColors, 4, 0, 0, 0.85},
        {&whiteColors, 7, 0, 0, 1.0},       {&blackColors, 0, 240, 0.1, 0.00},  {&blackColors, 6, 240, 0.1, 0.12},
        {&grayColors, 0, 240, 0.09, 0.22},  {&grayColors, 1, 240, 0.02, 0.31}, {&grayColors, 6, 240, 0.09, 0.73},
        {&redColors, 0, 0, 0.87, 0.10},     {&redColors, 2, 0, 1.0, 0.60},      {&blueColors, 2, 211, 0.62, 0.47},
        {&blueColors, 3, 211, 0.90, 0.47},  {&blueColors, 4, 211, 0.90, 0.77}, {&yellowColors, 0, 180, 1.0, 0.20},
        {&yellowColors, 1, 50, 1.0, 0.40},  {&yellowColors, 2, 50, 0.7, 0.50},  {&yellowColors, 4, 50, 1.0, 0.70},
    };
    for (const Entry& e : entries) {
        // fromHslF wants the hue as a fraction of the circle too, so 180 degrees becomes 0.5. At
        // lightness 0 or 1 the result is black or white whatever the hue.
        const QColor expected = QColor::fromHslF(float(e.hue / 360), float(e.saturation), float(e.lightness));
        EXPECT_EQ((*e.palette)[e.index].rgb(), expected.rgb()) << e.index << " " << e.hue;
        // rgb() reports every colour as opaque, so a translucent entry would pass the comparison
        // above; alpha needs its own check.
        EXPECT_EQ((*e.palette)[e.index].alpha(), 255);
    }
    // Only some indexes are sampled above, so the sizes catch an entry added or dropped at the end
    // of a list.
    EXPECT_EQ(whiteColors.size(), 8);
    EXPECT_EQ(blackColors.size(), 7);
    EXPECT_EQ(grayColors.size(), 7);
    EXPECT_EQ(redColors.size(), 3);
    EXPECT_EQ(blueColors.size(), 5);
    EXPECT_EQ(yellowColors.size(), 5);
}

TEST(Palettes, KnownRgbValues)
{
    // Independent of Qt's HSL conversion: values worked out by hand.
    EXPECT_EQ(redColors[2].name(), QStringLiteral("#ff3333"));
    // Hue 180 at full saturation and lightness 0.2 leaves red at 0 and puts green and blue at 0.4,
    // and 0.4 * 255 = 102 = 0x66.
    EXPECT_EQ(yellowColors[0].name(), QStringLiteral("#006666"));
    EXPECT_EQ(whiteColors[7].name(), QStringLiteral("#ffffff"));
    EXPECT_EQ(blackColors[0].name(), QStringLiteral("#000000"));
}

TEST(Themes, UseTheirPaletteEntries)
{
    const ThemeTokens& light = lightThemeData();
    const ThemeTokens& dark = darkThemeData();
    EXPECT_EQ(light.primary, blueColors[2]);
    EXPECT_EQ(dark.primary, redColors[2]);
    EXPECT_EQ(light.highlight, whiteColors[3]);
    EXPECT_EQ(dark.highlight, grayColors[1]);
    EXPECT_EQ(light.background, grayColors[4]);
    EXPECT_EQ(dark.background, blackColors[4]);
    EXPECT_EQ(light.canvas, grayColors[5]);
    EXPECT_EQ(dark.card, blackColors[5]);
    EXPECT_EQ(light.tabIndicatorWidth, 3);
    EXPECT_EQ(dark.tabIndicatorWidth, 2);
    // Light text colours on the light greys are replaced by readable ones
    // (see the contrast table); the dark theme keeps its own.
    EXPECT_EQ(light.tabUnselected, grayColors[0]);
    EXPECT_EQ(dark.tabUnselected, whiteColors[4]);
    // The literal is ordered alpha, red, green, blue, so the leading FF also requires an opaque
    // bar.
    EXPECT_EQ(light.messageBarBackground.rgba(), 0xFFEF6C00u);
    EXPECT_EQ(light.outlinedButton.padding, 14);
    EXPECT_EQ(dark.outlinedButton.radius, 8);
    EXPECT_EQ(light.surface, grayColors[6]);
    EXPECT_EQ(dark.surface, blackColors[6]);

    // One size serves both themes, while weight and colour are given for each. BodyLarge, for
    // example, is 16 in both but 700 in light and 500 in dark.
    const struct {
        TextRole role;
        int size, lightWeight, darkWeight;
        QColor lightColor, darkColor;
    } roles[] = {
        {TextRole::BodyLarge, 16, 700, 500, grayColors[0], whiteColors[3]},
        {TextRole::BodyMedium, 16, 500, 500, blackColors[1], whiteColors[1]},
        {TextRole::BodySmall, 14, 400, 400, grayColors[0], whiteColors[2]},
        {TextRole::HeadlineSmall, 22, 800, 800, blackColors[6], whiteColors[2]},
        {TextRole::LabelSmall, 12, 400, 400, blackColors[5], whiteColors[1]},
        {TextRole::TitleLarge, 18, 400, 400, grayColors[0], whiteColors[3]},
        {TextRole::TitleMedium, 14, 500, 500, grayColors[0], redColors[2]},
    };
    for (const auto& r : roles) {
        const TextStyle l = light.role(r.role);
        const TextStyle d = dark.role(r.role);
        const std::string name = roleName(r.role).toStdString();
        EXPECT_EQ(l.size, r.size) << name;
        EXPECT_EQ(d.size, r.size) << name;
        EXPECT_EQ(l.weight, r.lightWeight) << name;
        EXPECT_EQ(d.weight, r.darkWeight) << name;
        EXPECT_EQ(l.color, r.lightColor) << name;
        EXPECT_EQ(d.color, r.darkColor) << name;
    }
    EXPECT_DOUBLE_EQ(light.role(TextRole::BodyMedium).lineHeight, 1.8);
    EXPECT_DOUBLE_EQ(dark.role(TextRole::TitleMedium).lineHeight, 1.4);
}

}  // namespace
}  // namespace oravel
