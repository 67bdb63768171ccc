#include "theme/theme_tokens.h"

#include "constants/palettes.h"

namespace oravel {

namespace {

// The standard type scale the themes start from: size, weight, line height.
std::array<TextStyle, textRoleCount> defaultTextRoles(const QColor& onSurface)
{
    std::array<TextStyle, textRoleCount> roles{};
    const auto set = [&](TextRole role, int size, int weight) { roles[size_t(role)] = TextStyle{size, weight, 0, onSurface}; };
    set(TextRole::DisplayLarge, 57, 400);
    set(TextRole::DisplayMedium, 45, 400);
    set(TextRole::DisplaySmall, 36, 400);
    set(TextRole::HeadlineLarge, 32, 400);
    set(TextRole::HeadlineMedium, 28, 400);
    set(TextRole::HeadlineSmall, 24, 400);
    set(TextRole::TitleLarge, 22, 400);
    set(TextRole::TitleMedium, 16, 500);
    set(TextRole::TitleSmall, 14, 500);
    set(TextRole::LabelLarge, 14, 500);
    set(TextRole::LabelMedium, 12, 500);
    set(TextRole::LabelSmall, 11, 500);
    set(TextRole::BodyLarge, 16, 400);
    set(TextRole::BodyMedium, 14, 400);
    set(TextRole::BodySmall, 12, 400);
    return roles;
}

// Subtitles and metadata values are set in Montserrat by their widgets; the
// theme gives them the colours of small labels and small body text.
void addMontserratRoles(ThemeTokens& t)
{
    t.role(TextRole::Subtitle) = {TypeSize::control, 400, 0, t.role(TextRole::LabelSmall).color};
    t.role(TextRole::MetadataValue) = {TypeSize::control, 400, 0, t.role(TextRole::BodySmall).color};
}

ThemeTokens buildLight()
{
    ThemeTokens t;
    t.dark = false;
    t.primary = blueColors[2];
    // Text on the light greys needs a darker blue than blueColors[2] (2.1:1
    // on the top bar): the same hue at 22 % lightness reads at 5:1 or more.
    t.primaryText = hsl(211, 0.62, 0.22);
    t.onPrimary = whiteColors[7];
    t.focusRing = t.primaryText;
    t.secondary = whiteColors[2];
    t.highlight = whiteColors[3];
    t.background = grayColors[4];
    t.canvas = grayColors[5];
    t.card = grayColors[6];
    t.surface = grayColors[6];
    t.onSurface = blackColors[3];
    // grayColors[3] drew edges at 1.9:1 on the page, grayColors[2] would at
    // 2.8:1; this one reaches 3.5:1 there and more on the lighter surfaces.
    t.outline = grayColors[1];
    // Between the field (4.7:1) and the typed text, which reads at 6.1:1
    // (bold body) or 9.4:1, so a hint never looks typed.
    t.placeholderText = hsl(240, 0.05, 0.28);
    // Darker shades of redColors[1] and yellowColors[0], which read at under
    // 4:1 on the page background.
    t.error = hsl(0, 0.87, 0.24);
    t.link = hsl(180, 1.0, 0.12);
    t.scrim = QColor(0, 0, 0, 110);
    t.topBarBackground = grayColors[5];
    t.topBarForeground = t.primaryText;
    t.popupMenuBackground = grayColors[5];
    t.listText = t.onSurface;
    t.tabIndicator = blueColors[2];
    t.tabIndicatorWidth = 3;
    t.tabSelected = t.primaryText;
    t.tabUnselected = grayColors[0];
    // Dark text on the orange bar: white on it reads at 3.1:1.
    t.messageBarBackground = QColor::fromRgba(0xFFEF6C00);
    t.messageBarText = blackColors[4];
    t.messageBarAction = blackColors[4];
    // Success and failure read apart from information (the orange bar) at a
    // glance, and white reads on both at 7:1 or more.
    t.successBar = {hsl(122, 0.55, 0.24), whiteColors[7]};
    t.failureBar = {hsl(0, 0.87, 0.24), whiteColors[7]};
    t.danger = redColors[1];
    t.dangerEdge = redColors[1];
    t.onDanger = whiteColors[7];
    t.outlinedButton = {blueColors[2], whiteColors[7], Spacing::md + Spacing::xxs, Spacing::sm};
    t.raisedButton = {grayColors[6], t.primaryText, Spacing::md - Spacing::xxs, Spacing::lg};
    t.textButton = {QColor(Qt::transparent), t.primaryText, Spacing::sm, Spacing::sm};
    t.fab = {blueColors[2], whiteColors[7], Spacing::lg, Spacing::lg};
    t.chip = {whiteColors[3], blackColors[3], Spacing::xs + Spacing::xxs, Spacing::sm};

    // The light greys are the surfaces here, so the light text colours of
    // the type scale (whiteColors[5], [6], grayColors[2]: 1.6 to 3.3:1) give
    // way to grayColors[0], which reads at 5:1 or more on all of them.
    t.textRoles = defaultTextRoles(t.onSurface);
    t.role(TextRole::BodyLarge) = {16, 700, 0, grayColors[0]};
    t.role(TextRole::BodyMedium) = {16, 500, 1.8, blackColors[1]};
    t.role(TextRole::BodySmall) = {14, 400, 0, grayColors[0]};
    t.role(TextRole::HeadlineSmall) = {22, 800, 0, blackColors[6]};
    t.role(TextRole::LabelSmall) = {12, 400, 0, blackColors[5]};
    t.role(TextRole::TitleLarge) = {18, 400, 0, grayColors[0]};
    t.role(TextRole::TitleMedium) = {14, 500, 1.4, grayColors[0]};
    addMontserratRoles(t);
    return t;
}

ThemeTokens buildDark()
{
    ThemeTokens t;
    t.dark = true;
    t.primary = redColors[2];
    t.primaryText = redColors[2];
    // White on redColors[2] reads at 3.6:1; the dark ink at 5.1:1.
    t.onPrimary = blackColors[4];
    t.focusRing = yellowColors[3];
    t.secondary = whiteColors[2];
    t.highlight = grayColors[1];
    t.background = blackColors[4];
    t.canvas = blackColors[5];
    t.card = blackColors[5];
    t.surface = blackColors[6];
    t.onSurface = whiteColors[4];
    // grayColors[2] drew edges at 2.5:1 to 2.7:1; this one reaches 3.7:1 on
    // every dark surface.
    t.outline = grayColors[3];
    // 6.3:1 on the field, where typed text reads at 11:1 or more.
    t.placeholderText = whiteColors[1];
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
    t.successBar = {hsl(122, 0.45, 0.72), blackColors[4]};
    t.failureBar = {hsl(0, 0.85, 0.82), blackColors[4]};
    // The same red as in the light theme, outlined in a lighter one that
    // stands out from the dark page.
    t.danger = redColors[1];
    t.dangerEdge = redColors[2];
    t.onDanger = whiteColors[7];
    t.outlinedButton = {redColors[2], t.onPrimary, Spacing::md + Spacing::xxs, Spacing::sm};
    t.raisedButton = {blackColors[6], redColors[2], Spacing::md - Spacing::xxs, Spacing::lg};
    t.textButton = {QColor(Qt::transparent), redColors[2], Spacing::sm, Spacing::sm};
    t.fab = {redColors[2], t.onPrimary, Spacing::lg, Spacing::lg};
    t.chip = {grayColors[1], whiteColors[4], Spacing::xs + Spacing::xxs, Spacing::sm};

    t.textRoles = defaultTextRoles(t.onSurface);
    t.role(TextRole::BodyLarge) = {16, 500, 0, whiteColors[3]};
    t.role(TextRole::BodyMedium) = {16, 500, 1.8, whiteColors[1]};
    t.role(TextRole::BodySmall) = {14, 400, 0, whiteColors[2]};
    t.role(TextRole::HeadlineSmall) = {22, 800, 0, whiteColors[2]};
    // whiteColors[0] reads at 3.1:1 on the cards; the next entry at 6:1.
    t.role(TextRole::LabelSmall) = {12, 400, 0, whiteColors[1]};
    t.role(TextRole::TitleLarge) = {18, 400, 0, whiteColors[3]};
    t.role(TextRole::TitleMedium) = {14, 500, 1.4, redColors[2]};
    addMontserratRoles(t);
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
