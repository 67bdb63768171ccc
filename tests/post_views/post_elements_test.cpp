/*
 * Checks the parts of a post one at a time: the texts made from its fields, the cutting of long
 * bodies and the action buttons. Many tests are tables of documents that are turned into posts,
 * given to a widget and compared with the expected text. The body tests go further and compare
 * three things that must agree: the height a body asks for, the height it gets from a layout, and
 * the height a plain LinkTextView measures for the same text. Language and theme are shared by the
 * process, and changes to them must reach widgets that already exist.
 */
#include "post_views_fixture.h"

#include "constants/palettes.h"
#include "content/posts/views/body.h"
#include "content/posts/views/delete_button.h"
#include "content/posts/views/line_clamp.h"
#include "content/posts/views/rate_button.h"
#include "content/posts/views/relevance_score.h"
#include "content/posts/views/response_count.h"
#include "content/posts/views/date_published.h"
#include "content/posts/views/share_button.h"
#include "content/posts/views/title.h"
#include "content/posts/views/view_count.h"
#include "content/posts/views/when.h"
#include "content/posts/views/where.h"
#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "platform/l10n/localization.h"
#include "theme/fonts.h"
#include "theme/theme.h"
#include "views/clickable.h"

#include "test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravel;
using namespace oravel::testing;
using core::Value;

namespace {

class PostElements : public ::testing::Test {
protected:
    BundledLook look;
};

TEST_F(PostElements, WhereAndWhenFollowTheStoryExperience)
{
    const Value dusk = fields({{"description", text("Just after dusk")}});
    const Value pier = fields({{"description", text("Near the pier")}});
    // The expected texts have three states: no value for a kind of post without these lines, "--"
    // for a story without an experience, and an empty string for a place that can't be written
    // out.
    const struct {
        const char* name;
        core::ValueMap document;
        std::optional<QString> where;
        std::optional<QString> when;
    } cases[] = {
        {"news shows neither", postDocument("news", {{"experience", fields({{"placeaddress", pier}, {"datetime", dusk}})}}), {}, {}},
        {"story without experience", postDocument("story"), "--", "--"},
        {"descriptions only", postDocument("story", {{"experience", fields({{"placeaddress", pier}, {"datetime", dusk}})}}),
         "Near the pier", "Just after dusk"},
        {"country, locality, sublocality; date and time",
         postDocument("story", {{"experience", fields({{"placeaddress", fields({{"description", text("pier")},
                                                                                 {"place", fields({{"country", text("Chile")},
                                                                                                   {"locality", text("Valparaíso")},
                                                                                                   {"sublocality", text("Cerro Alegre")}})}})},
                                                       {"datetime", fields({{"description", text("dusk")},
                                                                            {"date", text("2021-03-04")},
                                                                            {"time", fields({{"utc", text("21:10 UTC")}, {"swatch", text("@924")}})}})}})}}),
         "Chile > Valparaíso > Cerro Alegre", "2021-03-04 | 21:10 UTC | @924"},
        {"country and locality; date without time",
         postDocument("story", {{"experience", fields({{"placeaddress", fields({{"place", fields({{"country", text("Chile")}, {"locality", text("Valparaíso")}})}})},
                                                       {"datetime", fields({{"description", text("dusk")}, {"date", text("2021-03-04")}})}})}}),
         "Chile > Valparaíso", "2021-03-04"},
        {"country and sublocality without locality",
         postDocument("story", {{"experience", fields({{"placeaddress", fields({{"place", fields({{"country", text("Chile")}, {"sublocality", text("Cerro Alegre")}})}})},
                                                       {"datetime", dusk}})}}),
         "Chile", "Just after dusk"},
        {"a place without a country",
         postDocument("story", {{"experience", fields({{"placeaddress", fields({{"description", text("pier")},
                                                                                 {"place", fields({{"locality", text("Valparaíso")}})}})},
                                                       {"datetime", dusk}})}}),
         "", "Just after dusk"},
    };
    // The rows fix the rules. A place is used instead of its description and is built from the
    // country down, stopping at the first gap: country and sublocality without a locality give
    // just "Chile". Without a country the text is empty, even though a description "pier" is
    // there. A date likewise replaces the description, and the times follow it after " | ".
    for (const auto& c : cases) {
        const AnyPost post = readPost(c.document);
        EXPECT_EQ(Where::textFor(post), c.where) << c.name;
        EXPECT_EQ(When::textFor(post), c.when) << c.name;
        // Must be declared before the two widgets. They are then destroyed first and leave their
        // parent, which would otherwise try to delete objects living on the stack.
        QWidget card;
        Where where(post, &card);
        When when(post, &card);
        // No value and an empty text both hide the widget, while "--" is shown. isVisibleTo()
        // answers as if the card were on screen, which it never is here.
        EXPECT_EQ(where.isVisibleTo(&card), !c.where.value_or(QString()).isEmpty()) << c.name;
        EXPECT_EQ(when.isVisibleTo(&card), !c.when.value_or(QString()).isEmpty()) << c.name;
        EXPECT_EQ(where.text(), c.where.value_or(QString())) << c.name;
        EXPECT_EQ(when.text(), c.when.value_or(QString())) << c.name;
    }
}

TEST_F(PostElements, TitleAndBodyShowTheTextOrItsTranslationInTheReadersLanguage)
{
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    // There are two messages: this one when the post has no translations at all, and "Keine
    // Übersetzung verfügbar." when it has some but none in the reader's language, as in the third
    // row.
    const QString none = i18n("content.noTranslationAvailable");
    ASSERT_EQ(none, QStringLiteral("Noch keine Übersetzung verfügbar."));  // the reader's language, not English
    const struct {
        const char* name;
        core::ValueMap document;
        QString title, body;                      // translate off
        QString translatedTitle, translatedBody;  // translate on
    } cases[] = {
        {"stored translations",
         postDocument("news", {{"titleTranslated", fields({{"de", text("Lichter über der Bucht")}, {"en", text("Lights")}})},
                               {"bodyTranslated", fields({{"de", text("Drei stille Lichter.")}})}}),
         "Lights over the bay", "Three silent lights.", "Lichter über der Bucht", "Drei stille Lichter."},
        {"no stored translations", postDocument("story"), "Lights over the bay", "Three silent lights.", none, none},
        {"translations lacking the reader's language",
         postDocument("news", {{"titleTranslated", fields({{"en", text("Lights")}})}, {"bodyTranslated", fields({{"fr", text("Trois")}})}}),
         "Lights over the bay", "Three silent lights.", "Keine Übersetzung verfügbar.", "Keine Übersetzung verfügbar."},
        {"empty title and body", postDocument("news", {{"title", text("")}, {"body", text("")}}), "Ohne Titel",
         "Hier steht kein Text.", none, none},
    };
    for (const auto& c : cases) {
        const Post post = asPost(readPost(c.document));
        // Both start with the original text and are then switched, so the test covers the change
        // on a living widget as well as the first text.
        Title title(post, false);
        Body body(post, false);
        EXPECT_EQ(title.text(), c.title) << c.name;
        EXPECT_EQ(body.plainText(), c.body) << c.name;
        title.setTranslate(true);
        body.setTranslate(true);
        EXPECT_EQ(title.text(), c.translatedTitle) << c.name;
        EXPECT_EQ(body.plainText(), c.translatedBody) << c.name;
        // Building with the flag on has to give the same title as switching it on afterwards.
        EXPECT_EQ(Title(post, true).text(), c.translatedTitle) << c.name;
    }

    // A change of language re-texts what is shown.
    const Post untitled = asPost(readPost(postDocument("news", {{"title", text("")}})));
    // Built while the language is German, so it starts as "Ohne Titel" and must become "Untitled"
    // without being rebuilt.
    Title title(untitled, false);
    Localization::instance().setLanguage(QStringLiteral("en"));
    // The language change is delivered to widgets as an event, so the title keeps its old text
    // until events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(title.text(), QStringLiteral("Untitled"));
}

TEST_F(PostElements, CountsShowTheNumberABlankAndThePluralOfWhatTheyCount)
{
    // The number carries a trailing blank that separates it from its label, and the label follows
    // the number: 0 and 3 take the plural, 1 the singular. In each row the relevance is views plus
    // responses, such as 1 + 1 = 2.
    const struct {
        const char* name;
        core::ValueMap document;
        QString views, viewsLabel, responses, responsesLabel, relevance;
    } cases[] = {
        {"3 views, no response count", postDocument("news", {{"views", Value::integer(3)}}), "3 ", "views", "0 ", "responses", "3 "},
        {"one of each", postDocument("story", {{"views", Value::integer(1)}, {"responses", Value::integer(1)}}), "1 ", "view", "1 ",
         "response", "2 "},
        {"views stored as a double read as none", postDocument("news", {{"views", Value::real(3.0)}, {"responses", Value::integer(4)}}),
         "0 ", "views", "4 ", "responses", "4 "},
    };
    for (const auto& c : cases) {
        const Post post = asPost(readPost(c.document));
        ViewCount views(post);
        ResponseCount responses(post);
        RelevanceScore relevance(post);
        EXPECT_EQ(views.value()->value(), c.views) << c.name;
        EXPECT_EQ(views.label()->text(), c.viewsLabel) << c.name;
        EXPECT_EQ(responses.value()->value(), c.responses) << c.name;
        EXPECT_EQ(responses.label()->text(), c.responsesLabel) << c.name;
        EXPECT_EQ(relevance.value()->value(), c.relevance) << c.name;
        EXPECT_EQ(relevance.label()->text(), QStringLiteral("relevance")) << c.name;
    }
}

TEST_F(PostElements, DatesUseTheShortDateAndA12HourTimeWithoutMarker)
{
    Post post = asPost(readPost(postDocument("news")));
    // An afternoon hour, so that the 12-hour form differs from the stored one: 14:05 is shown as
    // 02:05, with a leading zero and nothing to mark the afternoon.
    post.datePublished = QDateTime(QDate(2026, 12, 15), QTime(14, 5));
    DatePublished withTime(post, true);
    EXPECT_EQ(withTime.label()->text(), QStringLiteral("Published"));
    EXPECT_EQ(withTime.date()->value(), QStringLiteral("2026 Dec 15"));
    ASSERT_NE(withTime.time(), nullptr);
    EXPECT_EQ(withTime.time()->value(), QStringLiteral("02:05"));
    // Without the time the widget isn't created at all, so time() is null and callers have to
    // check it.
    EXPECT_EQ(DatePublished(post, false).time(), nullptr);
}

TEST_F(PostElements, LineClampKeepsWholeLinesAndCutsTheLastOneWithAnEllipsis)
{
    QFont font = Fonts::font(Theme::tokens().role(TextRole::BodyMedium));
    QStringList numbers;
    // One short number to a line, so the number of lines is known in advance and doesn't depend on
    // where the font would wrap.
    for (int i = 1; i <= 20; ++i)
        numbers << QString::number(i);
    const QString lines = numbers.join(QLatin1Char('\n'));

    // Short lines: the eighth line gets the ellipsis, the rest goes.
    const LineClamp eight = LineClamp::fit(lines, {}, font, 300, 8);
    EXPECT_TRUE(eight.cut);
    EXPECT_EQ(eight.text, QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8…"));
    // A limit equal to the number of lines cuts nothing; the ellipsis appears only when something
    // is left out.
    EXPECT_FALSE(LineClamp::fit(lines, {}, font, 300, 20).cut);
    EXPECT_FALSE(LineClamp::fit(lines, {}, font, 300, Body::noLimit).cut);

    // Spans are cut with the text: one across the cut keeps its visible part.
    const QString linked = QStringLiteral("a\nb\nhttps://example.org/x\nc");
    // Start and length count characters of the whole text. "a\nb\n" takes 4, so the link covers 4
    // to 24, the line break is at 25 and "c" stands at 26.
    const QList<LinkSpan> spans{{4, 21, QStringLiteral("url"), QStringLiteral("https://example.org/x")},
                                {26, 1, QStringLiteral("url"), QStringLiteral("c")}};
    const LineClamp three = LineClamp::fit(linked, spans, font, 1000, 3);
    EXPECT_EQ(three.text, QStringLiteral("a\nb\nhttps://example.org/x…"));
    // The line with "c" is dropped together with its span. The link is entirely visible and keeps
    // its 21 characters, and the ellipsis after it isn't part of it.
    ASSERT_EQ(three.spans.size(), 1);
    EXPECT_EQ(three.spans[0].length, 21);
    // At this width the link no longer fits on the third line, so the cut falls inside it.
    const LineClamp narrow = LineClamp::fit(linked, spans, font, QFontMetrics(font).horizontalAdvance(QStringLiteral("https://ex")), 3);
    ASSERT_EQ(narrow.spans.size(), 1);
    EXPECT_TRUE(narrow.text.endsWith(LineClamp::ellipsis));
    EXPECT_EQ(narrow.spans[0].length, narrow.text.size() - 1 - 4);
    EXPECT_LT(narrow.spans[0].length, 21);
}

// What the view draws: n lines of its own style, measured by the label itself.
int heightOfLines(int n, int width)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("x");
    LinkTextView reference;
    reference.setContent(lines.join(QLatin1Char('\n')), {});
    // The view is never shown, so its style has to be applied by hand before it can be measured.
    reference.ensurePolished();
    return reference.heightForWidth(width);
}

TEST_F(PostElements, ABodyIsCutAfterItsLineLimitAtTheWidthItIsShownAt)
{
    QString sentences;
    for (int i = 0; i < 40; ++i)
        sentences += QStringLiteral("Sentence %1 of a long account of lights over the bay. ").arg(i);
    // Narrow letters put more on a line than an average width suggests.
    const QString narrow = QStringLiteral("ii il li ").repeated(400);
    const struct {
        // Both texts are trimmed because the uncut body is later compared with them character by
        // character.
        QString text;
        Qt::LayoutDirection direction;
    } cases[] = {{sentences.trimmed(), Qt::LeftToRight}, {narrow.trimmed(), Qt::RightToLeft}};
    for (const auto& [text, direction] : cases) {
        Post post = asPost(readPost(postDocument("news")));
        post.body = text;
        QWidget window;
        // Set before the body is created, so that the body has the direction from its first layout
        // on.
        window.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&window);
        auto* body = new Body(post, false, 8, &window);
        layout->addWidget(body);
        // Takes up the spare height of the window; otherwise the body could be stretched and its
        // height would say nothing about its text.
        layout->addStretch();
        window.resize(420, 900);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return body->width() > 300; }));

        // The shown text must be an unbroken beginning of the original plus one ellipsis, which
        // chopped(1) removes before the comparison. Its height has to be exactly that of eight
        // lines at the present width, so cutting too early fails as well as cutting too late.
        const auto checkEightLines = [&](const char* when) {
            const QString shown = body->plainText();
            EXPECT_TRUE(body->isCut()) << when;
            EXPECT_TRUE(shown.endsWith(LineClamp::ellipsis)) << when;
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << when;
            EXPECT_EQ(body->heightForWidth(body->width()), heightOfLines(8, body->width())) << when;
            // The layout gives the view the height the cut text needs.
            EXPECT_TRUE(waitUntil([&] { return body->height() == body->heightForWidth(body->width()); }, 1000))
                << when << ": " << body->height() << " for " << body->heightForWidth(body->width());
        };
        checkEightLines("at 420");
        // Kept for comparison: the narrower window must show less of the text, so the cut is made
        // anew for each width and not just once.
        const qsizetype shownWide = body->plainText().size();

        window.resize(260, 900);
        // 300 lies between the two window widths, so passing it shows that the layout has handed
        // the body its new width.
        ASSERT_TRUE(waitUntil([&] { return body->width() < 300; }));
        checkEightLines("at 260");
        EXPECT_LT(body->plainText().size(), shownWide);

        // Without a limit (the post page) nothing is cut.
        Body whole(post, false);
        // Leaving out the limit amounts to a very high one, which these texts don't reach.
        EXPECT_EQ(whole.maxLines(), 10000);
        whole.resize(260, 100);
        EXPECT_FALSE(whole.isCut());
        EXPECT_EQ(whole.plainText(), text);
    }
}

// A layout asks for a height before it gives a width: the answer must be the
// height of the text as it will be cut at that width, or the view grows or
// shrinks a pass later.
TEST_F(PostElements, ABodysHeightForAWidthIsTheHeightItHasShownThere)
{
    // Holds a web link and a tag, so the heights are compared for text with spans in it and not
    // just for plain words.
    const QString sentence = QStringLiteral("Lights over the bay at https://example.org/bay, said @ada. ");
    const struct {
        const char* name;
        QString text;
    } texts[] = {{"one line", QStringLiteral("Short.")}, {"a few lines", sentence.repeated(3)}, {"cut", sentence.repeated(30)}};
    for (const auto& [name, text] : texts) {
        for (const int width : {240, 420, 700}) {
            Post post = asPost(readPost(postDocument("news")));
            post.body = text;
            // A new body for each width, so that no result from an earlier layout can help with
            // the answer.
            Body body(post, false, 8);
            // Asked before the body has been given a size or shown, as a layout would do. The
            // answer must be the same after it is shown at that width.
            const int asked = body.heightForWidth(width);
            body.resize(width, asked);
            body.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&body));
            EXPECT_EQ(body.heightForWidth(width), asked) << name << " at " << width;
            EXPECT_EQ(body.height(), asked) << name << " at " << width;
            // The height asked for before the text was cut is what a label
            // showing that text measures for itself.
            LinkTextView reference;
            // Takes the text as the body shows it, after any cut, along with its spans. A
            // difference in height would mean that the body measures otherwise than it draws.
            reference.setContent(body.plainText(), body.spans());
            reference.ensurePolished();
            EXPECT_EQ(reference.heightForWidth(width), asked) << name << " at " << width;
        }
    }
}

// A body fits the column it is in: a word longer than the column (a long
// web link) neither widens the column nor leaves the body a height other
// than its text's at the width it got.
TEST_F(PostElements, ABodyFitsItsColumnWhateverTheLengthOfItsWords)
{
    Post post = asPost(readPost(postDocument("news")));
    // The address is a single word of 320 characters, far wider than the 300-pixel column.
    post.body = QStringLiteral("See https://example.org/%1 for more. ").arg(QString(300, QLatin1Char('a'))).repeated(3);
    // Runs once with a limit and once without, since the width must hold both for a cut text and
    // for a whole one.
    for (const std::optional<int> maxLines : {std::optional<int>(8), std::optional<int>()}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* body = new Body(post, false, maxLines, &window);
        layout->addWidget(body);
        layout->addStretch();
        window.resize(300, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A layout doesn't let its window get smaller than its contents allow. A body that claimed
        // the width of its longest word as a minimum would push the window past 300.
        EXPECT_EQ(window.width(), 300);
        EXPECT_LE(body->width(), 300);
        EXPECT_TRUE(waitUntil([&] { return body->height() == body->heightForWidth(body->width()); }, 1000))
            << body->height() << " for " << body->heightForWidth(body->width());
    }
}

TEST_F(PostElements, BodyLinksAreDrawnInTheThemesYellowWithoutUnderline)
{
    Post post = asPost(readPost(postDocument("news")));
    post.body = QStringLiteral("Report at https://example.org/bay and more");
    Body body(post, false);
    ASSERT_EQ(body.linkedText().spans.size(), 1);
    EXPECT_EQ(body.spans().size(), 1);
    EXPECT_EQ(body.linkedText().spans[0].kind, QStringLiteral("url"));
    // The light theme's link colour is a darker shade of yellowColors[0], to read on the cards.
    EXPECT_TRUE(body.text().contains(lightThemeData().link.name())) << body.text().toStdString();
    // Only the hue is compared, because the shades differ.
    EXPECT_EQ(lightThemeData().link.hue(), yellowColors[0].hue());
    EXPECT_TRUE(body.text().contains(QStringLiteral("text-decoration:none")));
    // The body was drawn under the light theme and must replace the colour in its own markup at
    // once: nothing is rebuilt and no events are processed before the checks.
    Theme::instance().apply(darkThemeData());
    EXPECT_TRUE(body.text().contains(yellowColors[1].name()));
    EXPECT_FALSE(body.text().contains(lightThemeData().link.name()));
}

TEST_F(PostElements, ActionButtonsShowTheirIconAndLabelAndReportPresses)
{
    RateButton rate;
    ShareButton share(QStringLiteral("p1"));
    DeleteButton remove(QStringLiteral("p1"));
    // The table points at the three buttons above, so one loop can check what they share through
    // ActionButton: icon, rotation and label.
    const struct {
        ActionButton* button;
        const char* icon;
        int rotation;
        const char* label;
    } cases[] = {{&rate, "tune", 90, "Rate"}, {&share, "share", 0, "Share"}, {&remove, "delete", 0, "Delete"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.button->iconName(), QString::fromLatin1(c.icon));
        EXPECT_EQ(c.button->rotation(), c.rotation);
        EXPECT_EQ(c.button->label()->text(), QString::fromLatin1(c.label));
    }
    share.resize(share.sizeHint());
    share.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&share));
    // Connected before the clicks, since a spy counts only what is emitted after it was created.
    QSignalSpy pressed(&share, &ActionButton::pressed);
    QTest::mouseClick(share.button(), Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    // The label counts as part of the button: a click on it must emit the signal once more, taking
    // the count from 1 to 2.
    QTest::mouseClick(share.label(), Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 2);
}

}  // namespace
