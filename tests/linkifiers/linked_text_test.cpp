/*
 * Checks that the shown text, the spans laid over it and the links behind them agree with each
 * other. Positions count UTF-16 units in the shown text, not in the text as written, and a tapped
 * span leads back to its link through linkFor.
 */
#include "element_printers.h"
#include "linkifiers/linked_text.h"
#include "views/link_text_view.h"

#include <gtest/gtest.h>

using namespace oravel;

namespace {

TEST(LinkedText, SpansCoverTheShownLinkTexts)
{
    // The emoji takes two UTF-16 units; the www link is shown with its scheme.
    const LinkedText linked = LinkedText::of(QStringLiteral("\U0001F600 www.a.io, @bob (1, 2)"));
    EXPECT_EQ(linked.text, QStringLiteral("\U0001F600 https://www.a.io, @bob (1, 2)"));
    // The emoji's 2 units and a blank put the URL at 3; its 16 units and ", " put the tag at 21; 4
    // more and a blank put the coordinate at 26.
    const QList<LinkSpan> expected{
        {3, 16, QStringLiteral("url"), QStringLiteral("https://www.a.io")},
        {21, 4, QStringLiteral("userTag"), QStringLiteral("@bob")},
        {26, 6, QStringLiteral("coordinate"), QStringLiteral("(1, 2)")},
    };
    EXPECT_EQ(linked.spans, expected);
    for (const LinkSpan& span : linked.spans)
        EXPECT_EQ(linked.text.mid(span.start, span.length), span.value);
    EXPECT_EQ(linked.links,
              (QList<LinkElement>{UrlElement(QStringLiteral("https://www.a.io")), UserTagElement(QStringLiteral("@bob")),
                                  CoordinateElement(QStringLiteral("(1, 2)"))}));
}

TEST(LinkedText, TappedSpanGivesItsLink)
{
    const LinkedText linked = LinkedText::of(QStringLiteral("@ann and @bob"));
    LinkTextView view;
    view.setContent(linked.text, linked.spans);
    ASSERT_EQ(view.spans(), linked.spans);  // the view keeps every span: none overlap
    EXPECT_EQ(linked.linkFor(view.spans().at(1)), LinkElement(UserTagElement(QStringLiteral("@bob"))));
    // Same place and kind as the first span but another value, so no link is given.
    EXPECT_EQ(linked.linkFor(LinkSpan{0, 4, QStringLiteral("userTag"), QStringLiteral("@eve")}), std::nullopt);
}

TEST(LinkedText, TextWithoutLinksHasNoSpans)
{
    const LinkedText linked = LinkedText::of(QStringLiteral("plain"));
    EXPECT_EQ(linked.text, QStringLiteral("plain"));
    EXPECT_TRUE(linked.spans.isEmpty());
    EXPECT_TRUE(LinkedText::of({}).text.isEmpty());
}

}  // namespace
