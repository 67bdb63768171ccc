/*
 * Checks the small views shown around content: the loading spinner, the query error, the internet
 * notice and the metadata texts. Each test builds its view directly and reads size, text or style
 * back without showing it. The tests share one Localization instance, loaded once for the suite
 * and set back to English after each test, so a switch of language does not reach the next one.
 */
#include "content/views/check_internet.h"
#include "content/views/is_fetching.h"
#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "content/views/query_error.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "views/circular_progress.h"

#include "test_support.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace oravel;

namespace {

class StatusViews : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Localization::instance().setTranslationsDir(QStringLiteral(":/translations"));
        // The locale is passed in, so the machine's own language does not decide which texts the
        // tests read.
        Localization::instance().initialize(nullptr, QLocale(QLocale::English));
    }
    void TearDown() override { Localization::instance().setLanguage(QStringLiteral("en")); }
};

TEST_F(StatusViews, IsFetchingShowsA75PixelSpinner)
{
    IsFetching view;
    auto* spinner = view.findChild<CircularProgress*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->sizeHint(), QSize(75, 75));
}

TEST_F(StatusViews, QueryErrorNamesTheSubjectAndTheErrorInTheCurrentLanguage)
{
    QueryError view(i18nKey("posts.posts"), QStringLiteral("UNAVAILABLE: down"));
    EXPECT_EQ(view.text(), i18n("general.somethingWentWrongWhileLoading", i18n("posts.posts"), QStringLiteral("UNAVAILABLE: down")));
    EXPECT_TRUE(view.text().contains(QStringLiteral("UNAVAILABLE: down")));

    const QString english = view.text();
    Localization::instance().setLanguage(QStringLiteral("de"));
    // The view follows the language by itself, perhaps with a delay; the English text kept above
    // tells when it has.
    ASSERT_TRUE(oravel::testing::waitUntil([&] { return view.text() != english; }));
    EXPECT_EQ(view.text(), i18n("general.somethingWentWrongWhileLoading", i18n("posts.posts"), QStringLiteral("UNAVAILABLE: down")));
}

TEST_F(StatusViews, CheckInternetLogsWhatItWasGivenAndShowsTheNotice)
{
    QStringList lines;
    // The build mode and printer are set before the view is made, since it logs while being
    // constructed. The printer is reset right after, because it refers to the local list of lines.
    NamedLogger::setBuildMode(BuildMode::Debug);
    NamedLogger::setPrinter([&](const LogRecord& r) {
        if (r.loggerName == QLatin1String("CheckInternetView"))
            lines << logLevelName(r.level) + QLatin1Char(' ') + r.message;
    });
    CheckInternet view(false, ConnectivityMonitor::Kind::None);
    NamedLogger::resetPrinter();
    EXPECT_EQ(lines, (QStringList{"DEBUG Internet isConnected: false", "DEBUG Internet connectivityResult: none"}));
    EXPECT_EQ(view.text(), i18n("general.checkInternet"));
    EXPECT_EQ(view.alignment(), Qt::AlignCenter);
}

TEST_F(StatusViews, MetadataTextsKeepTheirTextAndStyle)
{
    MetadataLabel label(QStringLiteral("<b>not markup</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.property("textRole").toString(), QStringLiteral("labelSmall"));

    MetadataValue value(QStringLiteral("2026 Dec 15 <script>"));
    // value() gives the string back as it was, while text() is rich text: the angle brackets are
    // escaped in it, and the line height is part of its markup.
    EXPECT_EQ(value.value(), QStringLiteral("2026 Dec 15 <script>"));
    EXPECT_TRUE(value.text().contains(QStringLiteral("&lt;script&gt;")));
    EXPECT_TRUE(value.text().contains(QStringLiteral("line-height:150%")));
    EXPECT_TRUE(value.font().family().startsWith(QStringLiteral("Montserrat")) || value.font().families().contains(QStringLiteral("Montserrat")));
}

}  // namespace
