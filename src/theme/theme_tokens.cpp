#include "theme/theme_tokens.h"

#include "constants/palettes.h"

namespace oravel {

namespace {

// The standard type scale the themes start from: size, weight, line height.
QHash<QString, TextStyle> defaultTextRoles(const QColor& onSurface)
{
    const auto r = [&](int size, int weight) { return TextStyle{size, weight, 0, onSurface}; };
    return {
        {QStringLiteral("displayLarge"), r(57, 400)},   {QStringLiteral("displayMedium"), r(45, 400)},
        {QStringLiteral("displaySmall"), r(36, 400)},   {QStringLiteral("headlineLarge"), r(32, 400)},
        {QStringLiteral("headlineMedium"), r(28, 400)}, {QStringLiteral("headlineSmall"), r(24, 400)},
        {QStringLiteral("titleLarge"), r(22, 400)},     {QStringLiteral("titleMedium"), r(16, 500)},
        {QStringLiteral("titleSmall"), r(14, 500)},     {QStringLiteral("labelLarge"), r(14, 500)},
        {QStringLiteral("labelMedium"), r(12, 500)},    {QStringLiteral("labelSmall"), r(11, 500)},
        {QStringLiteral("bodyLarge"), r(16, 400)},      {QStringLiteral("bodyMedium"), r(14, 400)},
        {QStringLiteral("bodySmall"), r(12, 400)},
    };
}

ThemeTokens buildLight()
{
    ThemeTokens t;
    t.dark = false;
    t.primary = blueColors[2];
    t.onPrimary = whiteColors[7];
    t.secondary = whiteColors[2];
    t.highlight = whiteColors[3];
    t.background = grayColors[4];
    t.canvas = grayColors[5];
    t.card = grayColors[6];
    t.surface = grayColors[6];
    t.onSurface = blackColors[3];
    t.outline = grayColors[3];
    t.error = redColors[1];
    t.link = yellowColors[0];
    t.scrim = QColor(0, 0, 0, 110);
    t.topBarBackground = grayColors[5];
    t.topBarForeground = blueColors[2];
    t.popupMenuBackground = grayColors[5];
    t.listText = whiteColors[5];
    t.tabIndicator = blueColors[2];
    t.tabIndicatorWidth = 3;
    t.tabSelected = blueColors[2];
    t.tabUnselected = whiteColors[6];
    t.messageBarBackground = QColor::fromRgba(0xFFEF6C00);
    t.messageBarText = whiteColors[7];
    t.messageBarAction = whiteColors[7];
    t.outlinedButton = {blueColors[2], whiteColors[7], 14, 8};
    t.raisedButton = {grayColors[6], blueColors[2], 10, 16};
    t.textButton = {QColor(Qt::transparent), blueColors[2], 8, 8};
    t.fab = {blueColors[2], whiteColors[7], 16, 16};
    t.chip = {whiteColors[3], blackColors[3], 6, 8};

    t.textRoles = defaultTextRoles(t.onSurface);
    t.textRoles[QStringLiteral("bodyLarge")] = {16, 700, 0, whiteColors[5]};
    t.textRoles[QStringLiteral("bodyMedium")] = {16, 500, 1.8, blackColors[1]};
    t.textRoles[QStringLiteral("bodySmall")] = {14, 400, 0, whiteColors[6]};
    t.textRoles[QStringLiteral("headlineSmall")] = {22, 800, 0, blackColors[6]};
    t.textRoles[QStringLiteral("labelSmall")] = {12, 400, 0, blackColors[5]};
    t.textRoles[QStringLiteral("titleLarge")] = {18, 400, 0, whiteColors[6]};
    t.textRoles[QStringLiteral("titleMedium")] = {14, 500, 1.4, grayColors[2]};
    return t;
}

ThemeTokens buildDark()
{
    ThemeTokens t;
    t.dark = true;
    t.primary = redColors[2];
    t.onPrimary = whiteColors[7];
    t.secondary = whiteColors[2];
    t.highlight = grayColors[1];
    t.background = blackColors[4];
    t.canvas = blackColors[5];
    t.card = blackColors[5];
    t.surface = blackColors[6];
    t.onSurface = whiteColors[4];
    t.outline = grayColors[2];
    t.error = redColors[2];
    t.link = yellowColors[1];
    t.scrim = QColor(0, 0, 0, 150);
    t.topBarBackground = blackColors[6];
    t.topBarForeground = redColors[2];
    t.popupMenuBackground = blackColors[6];
    t.listText = whiteColors[3];
    t.tabIndicator = redColors[2];
    t.tabIndicatorWidth = 2;
    t.tabSelected = redColors[2];
    t.tabUnselected = whiteColors[4];
    t.messageBarBackground = whiteColors[4];
    t.messageBarText = blackColors[4];
    t.messageBarAction = redColors[1];
    t.outlinedButton = {redColors[2], whiteColors[7], 14, 8};
    t.raisedButton = {blackColors[6], redColors[2], 10, 16};
    t.textButton = {QColor(Qt::transparent), redColors[2], 8, 8};
    t.fab = {redColors[2], whiteColors[7], 16, 16};
    t.chip = {grayColors[1], whiteColors[4], 6, 8};

    t.textRoles = defaultTextRoles(t.onSurface);
    t.textRoles[QStringLiteral("bodyLarge")] = {16, 500, 0, whiteColors[3]};
    t.textRoles[QStringLiteral("bodyMedium")] = {16, 500, 1.8, whiteColors[1]};
    t.textRoles[QStringLiteral("bodySmall")] = {14, 400, 0, whiteColors[2]};
    t.textRoles[QStringLiteral("headlineSmall")] = {22, 800, 0, whiteColors[2]};
    t.textRoles[QStringLiteral("labelSmall")] = {12, 400, 0, whiteColors[0]};
    t.textRoles[QStringLiteral("titleLarge")] = {18, 400, 0, whiteColors[3]};
    t.textRoles[QStringLiteral("titleMedium")] = {14, 500, 1.4, redColors[2]};
    return t;
}

}  // namespace

const ThemeTokens& lightThemeData()
{
    static const ThemeTokens tokens = buildLight();
    return tokens;
}

const ThemeTokens& darkThemeData()
{
    static const ThemeTokens tokens = buildDark();
    return tokens;
}

}  // namespace oravel
