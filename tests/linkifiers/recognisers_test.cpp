/*
 * Pins down where a text is cut into plain text, URL, tag and coordinate elements, mostly through
 * a table run against TextLinkifier::linkify. Other tests call single embossers, which take a list
 * of elements, split the text ones and hand existing links through, so that one can work on the
 * result of another. The remaining tests cover what the elements themselves report: decimal
 * positions, equality and their printed form.
 */
#include "element_printers.h"
#include "linkifiers/coordinate_embosser_dms.h"
#include "linkifiers/text_linkifier.h"
#include "linkifiers/url_embosser.h"
#include "linkifiers/user_tag_embosser.h"
#include "platform/log/named_logger.h"

#include <gtest/gtest.h>

using namespace oravel;

namespace {

struct LinkifyCase {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits and
    // underscores only.
    const char* name;
    QString text;
    QList<Element> expected;
};

// Keeps test output to the case name instead of a dump of the whole struct.
void PrintTo(const LinkifyCase& linkifyCase, std::ostream* out) { *out << linkifyCase.name; }

// These helpers return the variant type and not the concrete one, so that mixed lists can be
// written directly as QList<Element>.
Element text(const char* value) { return TextElement{QString::fromUtf8(value)}; }
Element url(const char* value) { return UrlElement(QString::fromUtf8(value)); }
Element tag(const char* value) { return UserTagElement(QString::fromUtf8(value)); }
Element coordinate(const char* value) { return CoordinateElement(QString::fromUtf8(value)); }

// Shared by the table and the log test. Only the latitude has a fraction in its seconds, so both
// ways of writing them are covered.
const QString dms = QString::fromUtf8("(40°26'46.5\"N 79°58'56\"W)");

QList<LinkifyCase> linkifyCases()
{
    return {
        {"EmptyTextGivesNoElements", {}, {}},
        {"PlainTextIsOneElement", "Nothing to see here.", {text("Nothing to see here.")}},
        {"WwwLinkGetsSchemeAndLeavesFullStop",
         "Read more at www.example.com.",
         {text("Read more at "), url("https://www.example.com"), text(".")}},
        {"LinkInParenthesesLeavesBrackets",
         "Docs (https://example.com/a) here",
         {text("Docs ("), url("https://example.com/a"), text(")"), text(" here")}},
        {"OnlyOneTrailingMarkIsCut", "Really https://a.io/?,", {text("Really "), url("https://a.io/?"), text(",")}},
        {"SchemeKeepsItsCase", "HTTP://Example.com/X", {url("HTTP://Example.com/X")}},
        {"LinkAfterLineBreak", "line one\nwww.a.io/x", {text("line one\n"), url("https://www.a.io/x")}},
        {"UrlWithTagStaysOneLink",
         "See https://example.com/@ann profile",
         {text("See "), url("https://example.com/@ann"), text(" profile")}},
        {"AtSignAfterWordCharOrAtSignStartsNoTag",
         "ann@example.com a_@bob 1@bob x@@bob",
         {text("ann@example.com a_@bob 1@bob x@@bob")}},
        {"TagKeepsFullStopAndLeavesExclamationMark",
         "Thanks @ann.lee!",
         {text("Thanks "), tag("@ann.lee"), text("!")}},
        {"TagMayJoinNamesWithExclamationMark", "hi @ann!bob.", {text("hi "), tag("@ann!bob"), text(".")}},
        {"DecimalCoordinate",
         "The tower (48.8584, 2.2945) is tall",
         {text("The tower "), coordinate("(48.8584, 2.2945)"), text(" is tall")}},
        {"DecimalCoordinateWithSigns", "(-33.8688,+151.2093)", {coordinate("(-33.8688,+151.2093)")}},
        {"LatitudeOfThreeDigitsIsNoCoordinate", "(123.4, 5)", {text("(123.4, 5)")}},
        {"LowerCaseHemispheres", "at (n 40.7 w 74.0)", {text("at "), coordinate("(n 40.7 w 74.0)")}},
        {"DegreesMinutesSeconds", QStringLiteral("Here ") + dms + QStringLiteral(" now"),
         QList<Element>{text("Here "), CoordinateElement(dms), text(" now")}},
        {"ManyLinksInARow",
         "@a @b @c",
         {tag("@a"), text(" "), tag("@b"), text(" "), tag("@c")}},
        {"NoBreakSpaceEndsALink",
         "Voir www.exemple.fr\u00A0! ou https://a.fr/x\u202F?",
         {text("Voir "), url("https://www.exemple.fr"), text("\u00A0! ou "), url("https://a.fr/x"), text("\u202F?")}},
        {"IdeographicSpaceEndsALink",
         "詳細はhttps://example.jp/a\u3000まで",
         {text("詳細は"), url("https://example.jp/a"), text("\u3000まで")}},
        {"NoBreakSpaceCannotStartALinkHost", "www.\u00A0example", {text("www.\u00A0example")}},
        {"QuoteAndBarStayInTheLink",
         "\"https://a.io/s?q=a|b\" ok",
         {text("\""), url("https://a.io/s?q=a|b\""), text(" ok")}},
        {"DecimalCoordinateWithNoBreakSpaces",
         "(48.8584,\u00A02.2945) (1\u202F,\u30002)",
         {coordinate("(48.8584,\u00A02.2945)"), text(" "), coordinate("(1\u202F,\u30002)")}},
        {"HemispheresWithIdeographicSpace", "(N\u300040.7\u3000W 74.0)", {coordinate("(N\u300040.7\u3000W 74.0)")}},
        {"EveryKindInOneText",
         QString::fromUtf8("a https://x.io @bob (1, 2) (N 1 E 2) (1°2'3\"N 4°5'6\"E) b"),
         {text("a "), url("https://x.io"), text(" "), tag("@bob"), text(" "), coordinate("(1, 2)"), text(" "),
          coordinate("(N 1 E 2)"), text(" "), coordinate("(1°2'3\"N 4°5'6\"E)"), text(" b")}},
    };
}

class Linkify : public ::testing::TestWithParam<LinkifyCase> {};

TEST_P(Linkify, SplitsTextIntoElements)
{
    EXPECT_EQ(TextLinkifier::linkify(GetParam().text), GetParam().expected);
}

// Names each run after its case, as in Cases/Linkify.SplitsTextIntoElements/PlainTextIsOneElement,
// where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, Linkify, ::testing::ValuesIn(linkifyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recognisers, LinkElementsPassThroughInPlace)
{
    const QList<Element> input{tag("@x"), text("go www.a.io now"), coordinate("(1, 2)"), url("https://b.io/@y")};
    // Only the text element is split, into three; the others keep their place around it.
    EXPECT_EQ(UrlEmbosser().emboss(input),
              (QList<Element>{tag("@x"), text("go "), url("https://www.a.io"), text(" now"), coordinate("(1, 2)"),
                              url("https://b.io/@y")}));
    // "@x" is a tag already, the text holds none, and the "@y" inside the URL must not be cut out,
    // so the list comes back equal.
    EXPECT_EQ(UserTagEmbosser().emboss(input), input);
}

// A splitter that called itself once for each link would go 20000 levels deep here and could
// exhaust the stack.
TEST(Recognisers, ThousandsOfLinksSplitWithoutRecursion)
{
    QString body;
    for (int i = 0; i < 20000; ++i)
        body += QStringLiteral("@u%1 ").arg(i);
    const QList<Element> elements = TextLinkifier::linkify(body);
    // Each pass adds a tag and a blank, which makes 2 * 20000 elements with the tags at even
    // indexes. The last tag, "@u19999", therefore sits at 2 * 19999 = 39998.
    ASSERT_EQ(elements.size(), 40000);
    EXPECT_EQ(elements.front(), tag("@u0"));
    EXPECT_EQ(elements.back(), text(" "));
    EXPECT_EQ(elements.at(39998), tag("@u19999"));
}

TEST(Recognisers, DegreesMinutesSecondsLogsBothHalves)
{
    QStringList lines;
    // Filters by logger name and level, since the lines are compared exactly below and other
    // messages would break that.
    NamedLogger::setPrinter([&](const LogRecord& record) {
        if (record.loggerName == QStringLiteral("Coordinates") && record.level == LogLevel::Info)
            lines << record.message;
    });
    const QList<Element> elements = CoordinateEmbosserDMS().emboss({TextElement{dms}});
    // Reset before the checks, as the printer refers to the local list.
    NamedLogger::resetPrinter();
    EXPECT_EQ(elements, QList<Element>{CoordinateElement(dms)});
    // Latitude comes first, and the halves are logged without the surrounding brackets.
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("Latitude: 40°26'46.5\"N"),
                                  QString::fromUtf8("Longitude: 79°58'56\"W")}));
}

TEST(Recognisers, LoneSurrogateDoesNotHideLinks)
{
    // A high surrogate without its low half is not valid UTF-16. It is expected to come out as
    // U+FFFD, with the links on both sides of it still found.
    const QString broken = QStringLiteral("www.a.io ") + QChar(0xD800) + QStringLiteral(" @bob");
    EXPECT_EQ(TextLinkifier::linkify(broken),
              (QList<Element>{url("https://www.a.io"), TextElement{QStringLiteral(" \uFFFD ")}, tag("@bob")}));
}

// std::nullopt marks a half that does not read as a plain decimal number. The halves are reported
// separately, so one can be present without the other.
struct CoordinateCase {
    const char* text;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

TEST(CoordinateElement, ReadsDecimalLatitudeAndLongitude)
{
    const QList<CoordinateCase> cases{
        {"(48.8584, 2.2945)", 48.8584, 2.2945},
        {"(+10 , -20.5)", 10.0, -20.5},
        {"(10,20)", 10.0, 20.0},
        {"(N 40.7 W 74.0)", std::nullopt, std::nullopt},
        {"(40°26'46\"N 79°58'56\"W)", std::nullopt, std::nullopt},
        {"(1, 2, 3)", 1.0, std::nullopt},
        {"(1e3, inf)", std::nullopt, std::nullopt},
        {"(48.8584,\u00A02.2945)", 48.8584, 2.2945},
        {"(\u300010\u202F,\u00A0-20\u3000)", 10.0, -20.0},
    };
    for (const CoordinateCase& c : cases) {
        const CoordinateElement element(QString::fromUtf8(c.text));
        // Exact comparison is fine here: the same decimal digits give the same nearest double in
        // the literal and in the parsed text.
        EXPECT_EQ(element.latitude(), c.latitude) << c.text;
        EXPECT_EQ(element.longitude(), c.longitude) << c.text;
    }
    EXPECT_EQ(CoordinateElement(QStringLiteral("(48.8584, 2.2945)")).coordinateWithoutBrackets(),
              QStringLiteral("48.8584, 2.2945"));
}

TEST(Elements, CompareByAllFieldsAndPrintForLogs)
{
    const UrlElement link(QStringLiteral("https://a.io"));
    EXPECT_EQ(link.text(), link.url());
    // With one argument the URL also serves as the shown text.
    EXPECT_EQ(link, UrlElement(QStringLiteral("https://a.io"), QStringLiteral("https://a.io")));
    // The target is the same and only the shown text differs, which is enough to make them
    // unequal.
    EXPECT_NE(link, UrlElement(QStringLiteral("https://a.io"), QStringLiteral("a.io")));
    EXPECT_EQ(UrlElement(QStringLiteral("https://a.io"), QStringLiteral("a.io")).toString(),
              QStringLiteral("LinkElement: 'https://a.io' (a.io)"));

    const UserTagElement ann(QStringLiteral("@ann"));
    EXPECT_EQ(ann.text(), QStringLiteral("@ann"));
    EXPECT_EQ(ann.url(), QStringLiteral("@ann"));
    EXPECT_NE(ann, UserTagElement(QStringLiteral("@Ann")));
    EXPECT_EQ(ann.toString(), QStringLiteral("UserTagElement: '@ann' (@ann)"));

    const CoordinateElement place(QStringLiteral("(1, 2)"));
    EXPECT_EQ(place.text(), place.coordinateText());
    EXPECT_EQ(place.url(), place.coordinateText());
    // Coordinates compare as text and not as positions: both forms mean latitude 1 and longitude
    // 2, but one has a blank after the comma.
    EXPECT_NE(place, CoordinateElement(QStringLiteral("(1,2)")));
    EXPECT_EQ(place.toString(), QStringLiteral("CoordinateElement: '(1, 2)' ((1, 2))"));

    // Same text, different kinds: not equal.
    EXPECT_NE(Element(TextElement{QStringLiteral("@ann")}), Element(ann));
}

}  // namespace
