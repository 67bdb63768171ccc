/*
 * Holds the colours of the light and the dark theme to minimum contrast ratios. After a check of
 * the ratio itself, a table pairs the ink of each listed text with the surface under it. Both are
 * stored as functions of a theme, so that one list serves both themes. Further tests cover the
 * focus ring, the control outlines and the hint text of fields. A new text or surface is covered
 * only once it has been added to the table or to the surface lists in these tests.
 */
#include "theme/contrast.h"
#include "theme/theme_tokens.h"

#include <gtest/gtest.h>

#include <functional>

namespace oravel {
namespace {

TEST(ContrastRatio, MatchesKnownPairs)
{
    // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // on itself gives 1.
    EXPECT_NEAR(ContrastRatio::between(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio::between(Qt::white, Qt::white), 1.0, 1e-9);
    // The lightest grey that still reads at 4.5:1 on white.
    EXPECT_NEAR(ContrastRatio::between(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // Order does not matter.
    EXPECT_DOUBLE_EQ(ContrastRatio::between(QColor(0xEF, 0x6C, 0x00), Qt::white),
                     ContrastRatio::between(Qt::white, QColor(0xEF, 0x6C, 0x00)));
}

using Pick = std::function<QColor(const ThemeTokens&)>;

// Captures the role and not a colour; the colour is read later from whichever theme the returned
// function is called with.
Pick text(TextRole role)
{
    return [role](const ThemeTokens& t) { return t.role(role).color; };
}

// Takes a pointer to member, so it reaches only colours that are direct fields of ThemeTokens.
// Nested ones, such as the chip's text colour, need a lambda in the table.
Pick token(QColor ThemeTokens::*member)
{
    return [member](const ThemeTokens& t) { return t.*member; };
}

// Every text of the home screen, its menus, drawer, dialogs and bars, on the
// surface it sits on, with its size in pixels.
struct Placement {
    // Appears in the failure message only, to tell which entry fell short.
    const char* what;
    // Ink and ground are called with the same theme, so a pair cannot mix a light colour with a
    // dark one.
    Pick ink;
    Pick ground;
    // Chooses which of the two minimum ratios the pair has to reach.
    int sizePx;
};

// Contrast belongs to a pair and not to a colour, so a role comes up once for each surface it is
// used on: BodyMedium is checked on the card, on the popup menu and on the canvas.
const std::vector<Placement>& placements()
{
    // Built on the first call and kept, so the returned reference stays valid and the second theme
    // reuses the same list.
    static const std::vector<Placement> list{
        {"post body", text(TextRole::BodyMedium), token(&ThemeTokens::card), 16},
        {"post title", text(TextRole::HeadlineSmall), token(&ThemeTokens::card), 22},
        {"author name", text(TextRole::BodyLarge), token(&ThemeTokens::card), 16},
        {"author username", text(TextRole::LabelSmall), token(&ThemeTokens::card), 12},
        {"date and count labels", text(TextRole::LabelSmall), token(&ThemeTokens::card), 12},
        {"dates and counts", text(TextRole::MetadataValue), token(&ThemeTokens::card), 14},
        {"category", text(TextRole::TitleMedium), token(&ThemeTokens::card), 14},
        {"story line subtitles", text(TextRole::Subtitle), token(&ThemeTokens::card), 14},
        {"action labels", text(TextRole::BodyLarge), token(&ThemeTokens::card), 16},
        {"links in bodies", token(&ThemeTokens::link), token(&ThemeTokens::card), 16},
        {"links on the page", token(&ThemeTokens::link), token(&ThemeTokens::background), 16},
        {"chip", [](const ThemeTokens& t) { return t.chip.text; }, [](const ThemeTokens& t) { return t.chip.background; }, 14},
        {"selected chip", token(&ThemeTokens::onPrimary), token(&ThemeTokens::primary), 14},
        {"unselected tab label", token(&ThemeTokens::tabUnselected), token(&ThemeTokens::surface), 13},
        {"selected tab label", token(&ThemeTokens::tabSelected), token(&ThemeTokens::surface), 13},
        {"logo word", token(&ThemeTokens::primaryText), token(&ThemeTokens::topBarBackground), 20},
        {"top bar title", token(&ThemeTokens::topBarForeground), token(&ThemeTokens::topBarBackground), 14},
        {"Go to Home", [](const ThemeTokens& t) { return t.raisedButton.text; },
         [](const ThemeTokens& t) { return t.raisedButton.background; }, 14},
        {"outlined button", [](const ThemeTokens& t) { return t.outlinedButton.text; },
         [](const ThemeTokens& t) { return t.outlinedButton.background; }, 14},
        {"text button in a dialog", [](const ThemeTokens& t) { return t.textButton.text; }, token(&ThemeTokens::canvas), 14},
        {"floating action button", [](const ThemeTokens& t) { return t.fab.text; }, [](const ThemeTokens& t) { return t.fab.background; }, 14},
        {"message bar", token(&ThemeTokens::messageBarText), token(&ThemeTokens::messageBarBackground), 14},
        {"message bar action", token(&ThemeTokens::messageBarAction), token(&ThemeTokens::messageBarBackground), 14},
        {"menu entries", token(&ThemeTokens::listText), token(&ThemeTokens::popupMenuBackground), 14},
        {"menu username and sign-out", token(&ThemeTokens::primaryText), token(&ThemeTokens::popupMenuBackground), 14},
        {"drawer entries", token(&ThemeTokens::listText), token(&ThemeTokens::canvas), 16},
        {"hovered menu entry", token(&ThemeTokens::listText), token(&ThemeTokens::highlight), 14},
        {"drop-down entries", text(TextRole::BodyMedium), token(&ThemeTokens::popupMenuBackground), 14},
        {"highlighted drop-down entry", token(&ThemeTokens::onSurface), token(&ThemeTokens::highlight), 14},
        {"icon-and-text rows", token(&ThemeTokens::primaryText), token(&ThemeTokens::background), 14},
        {"page text", token(&ThemeTokens::onSurface), token(&ThemeTokens::background), 14},
        {"not-found headline", text(TextRole::HeadlineMedium), token(&ThemeTokens::background), 28},
        {"dialog title", text(TextRole::HeadlineSmall), token(&ThemeTokens::canvas), 22},
        {"dialog message", text(TextRole::BodyMedium), token(&ThemeTokens::canvas), 16},
        {"error text on the page", token(&ThemeTokens::error), token(&ThemeTokens::background), 14},
        {"error text on a card", token(&ThemeTokens::error), token(&ThemeTokens::card), 14},
        {"title large on the page", text(TextRole::TitleLarge), token(&ThemeTokens::background), 18},
        {"small body text on the page", text(TextRole::BodySmall), token(&ThemeTokens::background), 14},
        {"placeholder in a field", token(&ThemeTokens::placeholderText), token(&ThemeTokens::card), 14},
    };
    return list;
}

TEST(Contrast, EveryTextReadsOnItsSurfaceInBothThemes)
{
    // Goes through the themes by address, because an initializer list cannot hold the references
    // that the two functions return.
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        for (const Placement& p : placements()) {
            // The bound is inclusive: a text of exactly largeTextPx pixels already counts as
            // large.
            const double needed = p.sizePx >= Contrast::largeTextPx ? Contrast::largeText : Contrast::text;
            const QColor ink = p.ink(*theme);
            const QColor ground = p.ground(*theme);
            // EXPECT lets the loop go on, so one run reports each pair that falls short, with the
            // theme, the entry's name and both colours as hex values.
            EXPECT_GE(ContrastRatio::between(ink, ground), needed)
                << (theme->dark ? "dark: " : "light: ") << p.what << " " << ink.name().toStdString() << " on "
                << ground.name().toStdString();
        }
    }
}

TEST(Contrast, FocusRingStandsOutFromEverySurface)
{
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        // Pointers to members let one list of surfaces be read from either theme.
        for (QColor ThemeTokens::*ground : {&ThemeTokens::background, &ThemeTokens::card, &ThemeTokens::canvas,
                                            &ThemeTokens::surface, &ThemeTokens::topBarBackground}) {
            // A ring has no font size to choose a limit by, so the large-text minimum is used for
            // it on each surface.
            EXPECT_GE(ContrastRatio::between(theme->focusRing, theme->*ground), Contrast::largeText)
                << (theme->dark ? "dark " : "light ") << (theme->*ground).name().toStdString();
        }
    }
}

// Edges of fields and drop-downs, and disabled check boxes, radio buttons
// and labels, all drawn in the outline colour.
TEST(Contrast, ControlEdgesStandOutFromEverySurface)
{
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        // These are the focus ring's surfaces without the top bar.
        for (QColor ThemeTokens::*ground : {&ThemeTokens::background, &ThemeTokens::card, &ThemeTokens::canvas, &ThemeTokens::surface}) {
            // Outlines are shapes too and are held to the same minimum as the focus ring.
            EXPECT_GE(ContrastRatio::between(theme->outline, theme->*ground), Contrast::largeText)
                << (theme->dark ? "dark " : "light ") << (theme->*ground).name().toStdString();
        }
    }
}

// A hint never looks typed: the text typed into a field reads a quarter
// stronger than the hint at least, in the response field's bold body style
// as in plain fields.
TEST(Contrast, TypedTextReadsStrongerThanTheHint)
{
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        // The hint is measured on the card colour, and the typed text below on the same one, so
        // that the two ratios can be compared.
        const double hint = ContrastRatio::between(theme->placeholderText, theme->card);
        // The limit moves with the hint: a hint at 4.6:1 would ask for typed text of at least 1.25
        // * 4.6 = 5.75:1. Making the hint stronger therefore raises the demand on both typed
        // colours, even where each passes the plain text minimum.
        for (const QColor& typed : {theme->onSurface, theme->role(TextRole::BodyLarge).color})
            EXPECT_GE(ContrastRatio::between(typed, theme->card), 1.25 * hint) << (theme->dark ? "dark " : "light ") << typed.name().toStdString();
    }
}

}  // namespace
}  // namespace oravel
