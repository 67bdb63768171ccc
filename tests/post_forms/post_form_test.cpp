// The story and news forms against the real embedded backend: modes and
// their stored values, validation, drafts, title generation, publishing,
// editing and discarding.
#include "content/forms/body_form_field.h"
#include "content/forms/draft_saver.h"
#include "content/forms/discard_button.h"
#include "content/forms/form_actions.h"
#include "content/forms/form_header.h"
#include "content/forms/growing_text_edit.h"
#include "content/forms/labelled_text_field.h"
#include "content/forms/title_form_field.h"
#include "content/posts/forms/post_form_for_news.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "core/schema.h"
#include "platform/l10n/localization.h"
#include "platform/backend/document_store_service.h"
#include "platform/preferences/preference_store.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/keyed_label.h"
#include "views/overlay_stack.h"

#include "app_services.h"
#include "post_form_fixture.h"
#include "test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::PostFormTest;
using testing::waitUntil;

// Each text has exactly the shortest length its field accepts, so cutting one character off with
// left() gives a text that is refused.
const QString where8 = QStringLiteral("Roswell!");     // 8
const QString when10 = QStringLiteral("June 1947.");   // 10
const QString body10 = QStringLiteral("Lights hov");   // 10

// Repeats a sentence of 37 characters and cuts the result to size: for 500 the loop runs 14 times,
// reaches 518 and drops the last 18. At the lengths used below the cut falls inside a word, so
// trimming the end would not shorten the text.
QString text(int length)
{
    QString t;
    while (t.size() < length)
        t += QStringLiteral("Three lights hovered over the ridge. ");
    return t.left(length);
}

// Fills a story form's visible fields so that it may enter reviewing.
void fillStory(PostFormForStories* form, const QString& body = body10)
{
    PostFormTest::type(form->whereField(), where8);
    PostFormTest::type(form->whenField(), when10);
    PostFormTest::type(form->bodyField(), body);
}

// The keys of a new post end in "_null", where those of a stored post end in its id. The mode is
// matched exactly: "Reviewing" with a capital counts as unknown and opens the form for writing,
// just as a missing value does.
TEST_F(PostFormTest, TheStoredModeDecidesHowTheFormOpens)
{
    const struct {
        std::optional<QString> stored;
        FormMode expected;
    } cases[] = {
        {std::nullopt, FormMode::Focusing},
        {QStringLiteral("writing"), FormMode::Focusing},
        {QStringLiteral("Reviewing"), FormMode::Focusing},
        {QStringLiteral("reviewing"), FormMode::Reviewing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(none)")).toStdString());
        // The row without a value has to remove the key, as the preferences are shared by all rows
        // and a value set earlier would still be there.
        if (c.stored)
            services->preferences().setString(QStringLiteral("formModeOfStory_null"), *c.stored);
        else
            services->preferences().remove(QStringLiteral("formModeOfStory_null"));
        // The preference is set before this line because the form takes its mode from it while
        // opening.
        auto* form = open<PostFormForStories>();
        EXPECT_EQ(form->mode(), c.expected);
        // isVisibleTo() asks whether the field would show if the form did, so the answer doesn't
        // depend on the window itself being on screen.
        EXPECT_EQ(form->titleField()->isVisibleTo(form), c.expected == FormMode::Reviewing);
        // Publishing is possible only while reviewing.
        EXPECT_EQ(form->actions()->publishButton()->isEnabled(), c.expected == FormMode::Reviewing);
        EXPECT_EQ(form->header()->modeLabel()->text(),
                  c.expected == FormMode::Reviewing ? i18n("posts.reviewingMode") : i18n("posts.focusingMode"));
        delete form;
    }
}

// The title is left empty in every row, and the last row still enters reviewing. That shows the
// hidden field plays no part in this check; it is tested at publishing instead.
TEST_F(PostFormTest, EnteringReviewChecksWhereWhenAndBodyButNotTheHiddenTitle)
{
    const QString moreSpecific = i18n("posts.warnings.aBitMoreSpecific");
    // The rows sit on both sides of the limits: 7, 9 and 9 characters are refused, 8, 10 and 10
    // pass. An empty where or when shows an example of what to write, while one that is merely
    // short asks for more detail.
    const struct {
        const char* name;
        QString where, when, body;
        // The message each field shows, empty when it passes.
        QString whereMessage, whenMessage, bodyMessage;
    } cases[] = {
        {"all empty", {}, {}, {}, i18n("posts.hints.exampleOfWhere"), i18n("posts.hints.exampleOfWhen"),
         i18n("posts.warnings.writeWhatHappened")},
        {"one short of each", where8.left(7), when10.left(9), body10.left(9), moreSpecific, moreSpecific,
         i18n("posts.warnings.minCharacters", QStringLiteral("10"))},
        {"just long enough", where8, when10, body10, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = open<PostFormForStories>();
        type(form->whereField(), c.where);
        type(form->whenField(), c.when);
        type(form->bodyField(), c.body);
        // The click runs the check. All three messages are compared afterwards, so a check that
        // stopped at the first bad field would fail the first two rows.
        clickModeButton(form);
        EXPECT_EQ(form->whereField()->message(), c.whereMessage);
        EXPECT_EQ(form->whenField()->message(), c.whenMessage);
        EXPECT_EQ(form->bodyField()->messageText(), c.bodyMessage);
        const bool passes = c.whereMessage.isEmpty() && c.whenMessage.isEmpty() && c.bodyMessage.isEmpty();
        EXPECT_EQ(form->mode(), passes ? FormMode::Reviewing : FormMode::Focusing);
        // A refused attempt leaves no stored mode at all, not "writing"; value_or() turns the
        // missing value into the empty text compared here.
        EXPECT_EQ(stored(QStringLiteral("formModeOfStory_null")).value_or(QString()),
                  passes ? QStringLiteral("reviewing") : QString());
        delete form;
        // Cleared once the form is gone, so that nothing it saved reaches the next row. type()
        // adds at the end, and a draft left in a field would lengthen the next text past its
        // limit.
        services->preferences().clear();
    }
}

TEST_F(PostFormTest, BackToWritingStoresWritingWithoutChecking)
{
    auto* form = open<PostFormForStories>();
    fillStory(form);
    clickModeButton(form);
    ASSERT_EQ(form->mode(), FormMode::Reviewing);
    // An empty where would be refused on the way into reviewing. Emptying it here shows that the
    // way back runs no check: the mode changes and no message appears.
    form->whereField()->setText(QString());
    clickModeButton(form);
    EXPECT_EQ(form->mode(), FormMode::Focusing);
    EXPECT_EQ(stored(QStringLiteral("formModeOfStory_null")), QStringLiteral("writing"));
    EXPECT_TRUE(form->whereField()->message().isEmpty());
    EXPECT_EQ(form->actions()->modeButton()->text(), i18n("posts.enterReviewMode"));
}

TEST_F(PostFormTest, ATitleNeedsFiveCharactersWhenPublishing)
{
    // The news form needs just a body to enter reviewing, which leaves the title as the one thing
    // that can stop publishing below.
    auto* form = open<PostFormForNews>();
    type(form->bodyField(), body10);
    clickModeButton(form);
    ASSERT_EQ(form->mode(), FormMode::Reviewing);
    EXPECT_TRUE(form->actions()->publishButton()->isEnabled());  // before the title is valid

    // An empty title and a short one get different messages. "UFOs" has 4 characters and is
    // refused, while "UFOs!" has 5 and passes further down.
    const struct {
        QString title;
        QString message;
    } cases[] = {
        {QString(), i18n("posts.warnings.writeTitle")},
        {QStringLiteral("UFOs"), i18n("posts.warnings.aBitLonger")},
    };
    for (const auto& c : cases) {
        form->titleField()->setText(c.title);
        publish(form);
        EXPECT_EQ(form->titleField()->message(), c.message);
    }
    // Checked before the good title goes in, so that the single post counted at the end can't have
    // come from one of the refused attempts.
    EXPECT_TRUE(postsOfMember().isEmpty());
    form->titleField()->setText(QStringLiteral("UFOs!"));
    publish(form);
    EXPECT_TRUE(form->titleField()->message().isEmpty());
    EXPECT_EQ(postsOfMember().size(), 1);
}

TEST_F(PostFormTest, ATitleIsProposedOnlyForAnEmptyTitleAndABodyOf500OrMore)
{
    // The answer comes with blanks and quotation marks around it, and the title expected in the
    // field has neither.
    standIn.setAnswer(testing::CompletionsStandIn::titled(QStringLiteral(" \"Lights over the ridge\" ")));
    // 499 and 500 lie on either side of the limit for the body. The third row is well past it, so
    // there it is the filled title alone that prevents the request.
    const struct {
        int bodyLength;
        QString title;
        bool asks;
    } cases[] = {
        {499, QString(), false},
        {500, QString(), true},
        {1200, QStringLiteral("My own title"), false},
    };
    size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyLength);
        services->preferences().clear();
        auto* form = open<PostFormForStories>();
        fillStory(form, text(c.bodyLength));
        // The title has to be in place before the mode button is clicked, because entering
        // reviewing is what starts a proposal.
        form->titleField()->setText(c.title);
        clickModeButton(form);
        ASSERT_EQ(form->mode(), FormMode::Reviewing);
        if (c.asks) {
            // The proposal arrives after the click has returned, so the field can be read only
            // once the form reports that it is done.
            ASSERT_TRUE(waitUntil([&] { return !form->isGeneratingTitle(); }));
            EXPECT_EQ(form->titleField()->text(), QStringLiteral("Lights over the ridge"));
            // Saved as the member's own title would be.
            EXPECT_TRUE(waitUntil([&] {
                return stored(QStringLiteral("draftTitleOfStory_null")) == QStringLiteral("Lights over the ridge");
            }));
            ++asked;
        } else {
            // There is nothing to wait for when no request is expected. The pause gives one sent
            // by mistake time to show up in the count below.
            QTest::qWait(100);
            EXPECT_FALSE(form->isGeneratingTitle());
            EXPECT_EQ(form->titleField()->text(), c.title);
        }
        EXPECT_EQ(standIn.seen().size(), asked);
        delete form;
    }
}

TEST_F(PostFormTest, ProgressStaysOutOfTheTitleAndATitleTypedMeanwhileIsKept)
{
    auto slow = testing::CompletionsStandIn::titled(QStringLiteral("Proposed title"));
    // A slow answer is held until release(), so the form is certain to be still generating during
    // the checks that follow.
    slow.slow = true;
    standIn.setAnswer(slow);
    auto* form = open<PostFormForNews>();
    type(form->bodyField(), text(600));
    clickModeButton(form);
    ASSERT_TRUE(form->isGeneratingTitle());
    EXPECT_TRUE(form->titleField()->generatingIndicator()->isVisibleTo(form));
    // The progress shows in an indicator of its own. Placed in the title field, it would look like
    // a title the member had written and could be saved as a draft.
    EXPECT_TRUE(form->titleField()->text().isEmpty());

    // Typed while the request is still held. When the answer comes in, the field is no longer
    // empty, and the proposal is dropped in favour of this text.
    type(form->titleField()->field(), QStringLiteral("What I saw"));
    standIn.release();
    ASSERT_TRUE(waitUntil([&] { return !form->isGeneratingTitle(); }, 10000));
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("What I saw"));
    EXPECT_FALSE(form->titleField()->generatingIndicator()->isVisibleTo(form));
    // The draft must hold the typed title too; "Proposed title" may not reach the preferences by
    // another way. Drafts are saved after a delay, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("draftTitleOfNews_null")) == QStringLiteral("What I saw"); }));
}

TEST_F(PostFormTest, AFailedProposalLeavesTheFormReviewingWithAMessage)
{
    // The form shows the same message for a refused key, a failing server and a missing key. What
    // differs is the traffic: the row without a key must not reach the service.
    const struct {
        const char* name;
        bool withKey;
        testing::CompletionsStandIn::Answer answer;
        size_t requests;
    } cases[] = {
        {"refused", true, {401, "application/json", R"({"error":{"message":"bad key"}})"}, 1},
        {"server error", true, {500, "application/json", "{}"}, 1},
        {"no key", false, testing::CompletionsStandIn::titled(QStringLiteral("Never sent")), 0},
    };
    // Adds up the expected requests over the rows, giving 1, 2 and again 2, because seen() is not
    // emptied between them.
    size_t requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->preferences().clear();
        standIn.setAnswer(c.answer);
        auto* form = open<PostFormForNews>();
        // open() has already given the form a generator with a key. It is replaced before the mode
        // button is clicked, as that click starts the request.
        if (!c.withKey)
            form->setTitleGenerator(TitleGenerator(standIn.host(), QString()));
        type(form->bodyField(), text(700));
        clickModeButton(form);
        ASSERT_TRUE(waitUntil([&] { return !form->isGeneratingTitle(); }));
        EXPECT_EQ(form->mode(), FormMode::Reviewing);
        EXPECT_TRUE(form->titleField()->text().isEmpty());
        EXPECT_EQ(messageBarText(), i18n("couldNotGenerateTitle"));
        requests += c.requests;
        EXPECT_EQ(standIn.seen().size(), requests);
        delete form;
    }
}

TEST_F(PostFormTest, DraftsAndModeSurviveClosingByTheCrossAndARestart)
{
    auto* form = open<PostFormForStories>();
    fillStory(form);
    clickModeButton(form);
    // Six characters, enough for a title, and typed right before closing like the addition to the
    // body, so both depend on the close button saving what is still pending.
    type(form->titleField()->field(), QStringLiteral("Lights"));
    // Closed at once, before the half second has passed: the last text is kept.
    type(form->bodyField(), QStringLiteral(" and more"));
    QTest::mouseClick(form->header()->closeButton(), Qt::LeftButton);
    delete form;

    // The body is expected with its late addition, 19 characters in all. Saving only what the
    // timer had written so far would lose the last nine.
    const struct {
        const char* key;
        QString value;
    } expected[] = {
        {"draftWhereOfStory_null", where8},
        {"draftWhenOfStory_null", when10},
        {"draftBodyOfStory_null", body10 + QStringLiteral(" and more")},
        {"draftTitleOfStory_null", QStringLiteral("Lights")},
        {"formModeOfStory_null", QStringLiteral("reviewing")},
    };
    // A fresh store on the same file: what the next run of the app reads.
    const PreferenceStore nextRun(services->preferences().filePath());
    for (const auto& e : expected)
        EXPECT_EQ(nextRun.getString(QString::fromLatin1(e.key)), e.value) << e.key;

    // Nothing is typed into this second form, so its mode and texts can come from the preferences
    // alone.
    auto* again = open<PostFormForStories>();
    EXPECT_EQ(again->mode(), FormMode::Reviewing);
    EXPECT_EQ(again->whereField()->text(), where8);
    EXPECT_EQ(again->whenField()->text(), when10);
    EXPECT_EQ(again->bodyField()->text(), body10 + QStringLiteral(" and more"));
    EXPECT_EQ(again->titleField()->text(), QStringLiteral("Lights"));
}

TEST_F(PostFormTest, DiscardRemovesEveryDraftAndStoresWriting)
{
    auto* form = open<PostFormForStories>();
    fillStory(form);
    clickModeButton(form);
    type(form->titleField()->field(), QStringLiteral("Lights"));
    // From the menu, through the confirmation.
    OverlayStack& overlays = OverlayStack::of(form);
    PopupMenu* menu = form->actions()->openMenu();
    auto* entry = menu->findChild<DiscardButton*>(QStringLiteral("discardDraftEntry"));
    // Stops the test here if the entry is missing, since the click on the next line needs a
    // widget.
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton);
    ASSERT_EQ(overlays.count(), 2);  // the dialog over the menu
    auto* yes = overlays.top()->findChild<QPushButton*>(QStringLiteral("discardDialogYes"));
    ASSERT_NE(yes, nullptr);
    QTest::mouseClick(yes, Qt::LeftButton);
    // One confirmation closes both layers, the dialog and the menu under it.
    EXPECT_EQ(overlays.count(), 0);
    // Waits longer than the saver's delay. A save still pending from the typing above would run in
    // this time and bring a draft back.
    QTest::qWait(DraftSaver::delayMs + 100);
    EXPECT_EQ(form->mode(), FormMode::Focusing);
    EXPECT_TRUE(form->whereField()->text().isEmpty());
    EXPECT_TRUE(form->bodyField()->text().isEmpty());
    // The filter catches every key of a story form, whatever the field, so a draft that discarding
    // forgot would show up in the list. The mode is the one key that stays, as "writing".
    const QStringList left = services->preferences().keys().filter(QStringLiteral("OfStory_"));
    EXPECT_EQ(left, QStringList{QStringLiteral("formModeOfStory_null")});
    EXPECT_EQ(stored(QStringLiteral("formModeOfStory_null")), QStringLiteral("writing"));
    delete form;
    // Nothing pending is written back when the form closes.
    EXPECT_EQ(services->preferences().keys().filter(QStringLiteral("OfStory_")), left);
}

TEST_F(PostFormTest, PublishingANewStoryStoresItAndClearsItsDrafts)
{
    auto* form = open<PostFormForStories>();
    fillStory(form, QStringLiteral("Three lights hovered over the ridge."));
    clickModeButton(form);
    type(form->titleField()->field(), QStringLiteral("Lights over Roswell"));
    // The stored date has whole seconds, so it can lie before the moment of publishing. A post
    // sent at 12:00:05.700 may carry 12:00:05, which is earlier than a start noted at
    // 12:00:05.650; going back one second keeps the comparison true.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    publish(form);

    const QList<core::Document> posts = postsOfMember();
    ASSERT_EQ(posts.size(), 1);
    const core::ValueMap& f = posts[0].fields;
    // The post carries its own copy of the author's id and names, which have to agree with the
    // profile from SetUp.
    const core::ValueMap author = f.value("author").toMap();
    EXPECT_EQ(author.value("id").toString(), uid);
    EXPECT_EQ(author.value("username").toString(), QStringLiteral("watcher"));
    EXPECT_EQ(author.value("displayName").toString(), QStringLiteral("Night Watcher"));
    EXPECT_EQ(f.value("category").toString(), QStringLiteral("story"));
    EXPECT_EQ(f.value("title").toString(), QStringLiteral("Lights over Roswell"));
    EXPECT_EQ(f.value("body").toString(), QStringLiteral("Three lights hovered over the ridge."));
    EXPECT_EQ(f.value("status").toString(), QStringLiteral("published"));
    EXPECT_EQ(f.value("statusContext").toString(), QString());
    // The line is put together from the title and the username, so it depends on both having their
    // final values at publishing.
    EXPECT_EQ(f.value("attribution").toString(),
              QStringLiteral("Lights over Roswell by @watcher released under CC BY 4.0."));
    const core::ValueMap experience = f.value("experience").toMap();
    EXPECT_EQ(experience.value("placeaddress").toMap().value("description").toString(), where8);
    EXPECT_EQ(experience.value("datetime").toMap().value("description").toString(), when10);
    const QDateTime published = f.value("datePublished").toTimestamp().toDateTime();
    EXPECT_EQ(published.time().msec(), 0);
    EXPECT_GE(published, before);
    // A new post has no date of change; the test of editing below expects one after an update.
    EXPECT_TRUE(f.value("dateModified").isNull());

    // As after discarding, a late save must get its chance to run before the keys are counted.
    // Here even the mode has to be gone.
    QTest::qWait(DraftSaver::delayMs + 100);
    EXPECT_TRUE(services->preferences().keys().filter(QStringLiteral("OfStory_")).isEmpty());
    delete form;
    // With the stored mode removed too, the next new story starts in writing with empty fields.
    auto* again = open<PostFormForStories>();
    EXPECT_EQ(again->mode(), FormMode::Focusing);
    EXPECT_TRUE(again->whereField()->text().isEmpty());
    EXPECT_TRUE(again->bodyField()->text().isEmpty());
}

TEST_F(PostFormTest, EditingKeepsAuthorDatesAndStatusAndPrefersTheTitleDraft)
{
    const QDateTime published(QDate(2026, 11, 2), QTime(21, 30), QTimeZone::utc());
    // Status "hidden" and its context differ from what a new post gets, "published" and an empty
    // text. An update that filled in the values of a new post would be noticed.
    services->seed(QStringLiteral("posts/story-1"),
                   {{"author", core::Value::map({{"id", core::Value::string(uid)},
                                                  {"username", core::Value::string(QStringLiteral("watcher"))},
                                                  {"displayName", core::Value::string(QStringLiteral("Night Watcher"))}})},
                    {"title", core::Value::string(QStringLiteral("Stored title"))},
                    {"body", core::Value::string(QStringLiteral("Stored body of the story."))},
                    {"category", core::Value::string(QStringLiteral("story"))},
                    {"status", core::Value::string(QStringLiteral("hidden"))},
                    {"statusContext", core::Value::string(QStringLiteral("under review"))},
                    {"datePublished", core::Value::timestamp(core::Timestamp::fromDateTime(published))},
                    {"experience", core::Value::map({{"placeaddress", core::Value::map({{"description", core::Value::string(QStringLiteral("Near the old mill"))}})},
                                                     {"datetime", core::Value::map({{"description", core::Value::string(QStringLiteral("Last summer, at dusk"))}})}})}});
    // Reads the story back from the store, so the form receives the fields as the backend returns
    // them.
    const auto document = testing::await(services->documents().get(core::ResourcePath::parse(QStringLiteral("posts/story-1"))));
    ASSERT_TRUE(document.has_value());
    const Story story = Story::fromJson(QStringLiteral("story-1"), document->fields);
    // Set before the form opens, under a key that ends in the post's id. The stored title differs,
    // so the field shows which of the two wins.
    services->preferences().setString(QStringLiteral("draftTitleOfStory_story-1"), QStringLiteral("Draft title"));

    auto* form = open<PostFormForStories>(story);
    EXPECT_FALSE(form->isNew());
    EXPECT_EQ(form->header()->titleLabel()->text(), i18n("posts.editStory"));
    EXPECT_EQ(form->actions()->publishButton()->text(), i18n("buttons.update"));
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("Draft title"));
    // Where and body have no draft, so they fall back to the stored texts. The choice between
    // draft and post is made field by field.
    EXPECT_EQ(form->whereField()->text(), QStringLiteral("Near the old mill"));
    EXPECT_EQ(form->bodyField()->text(), QStringLiteral("Stored body of the story."));
    clickModeButton(form);
    ASSERT_EQ(form->mode(), FormMode::Reviewing);
    EXPECT_EQ(stored(QStringLiteral("formModeOfStory_story-1")), QStringLiteral("reviewing"));
    // Editing uses keys of its own and leaves the mode of a new story untouched.
    EXPECT_FALSE(stored(QStringLiteral("formModeOfStory_null")).has_value());
    // Published without further typing: the title saved below is the draft the form opened with.
    publish(form);

    const auto after = testing::await(services->documents().get(core::ResourcePath::parse(QStringLiteral("posts/story-1"))));
    ASSERT_TRUE(after.has_value());
    const core::ValueMap& f = after->fields;
    EXPECT_EQ(f.value("title").toString(), QStringLiteral("Draft title"));
    EXPECT_EQ(f.value("author").toMap().value("id").toString(), uid);
    EXPECT_EQ(f.value("status").toString(), QStringLiteral("hidden"));
    EXPECT_EQ(f.value("statusContext").toString(), QStringLiteral("under review"));
    // The original date of publishing survives the update, and the time of the change goes into
    // dateModified instead.
    EXPECT_EQ(f.value("datePublished").toTimestamp().toDateTime(), published);
    ASSERT_TRUE(f.contains("dateModified"));
    EXPECT_GT(f.value("dateModified").toTimestamp().toDateTime(), published);
    // Covers the drafts and the mode of this post at once, as each of their keys contains its id.
    EXPECT_TRUE(services->preferences().keys().filter(QStringLiteral("story-1")).isEmpty());
}

TEST_F(PostFormTest, ANewsBodyHoldsAtMost2000CharactersAndKeepsItsOwnDrafts)
{
    auto* news = open<PostFormForNews>();
    // Exactly 2000 characters fit. The six typed next are dropped, and the text already there
    // stays as it was.
    type(news->bodyField(), text(2000));
    EXPECT_EQ(news->bodyField()->text().size(), 2000);
    type(news->bodyField(), QStringLiteral("beyond"));
    EXPECT_EQ(news->bodyField()->text(), text(2000));
    clickModeButton(news);
    EXPECT_EQ(news->mode(), FormMode::Reviewing);
    delete news;

    // Opened while a news draft and a news mode are stored. Empty fields and writing mode show
    // that stories don't read the keys of news.
    auto* story = open<PostFormForStories>();
    EXPECT_TRUE(story->bodyField()->text().isEmpty());
    EXPECT_EQ(story->mode(), FormMode::Focusing);
    EXPECT_EQ(stored(QStringLiteral("draftBodyOfNews_null")), text(2000));
}

// Each form asks for what it is about: a story what happened, news what
// the news is.
TEST_F(PostFormTest, EachBodyFieldAsksTheQuestionOfItsForm)
{
    EXPECT_EQ(open<PostFormForStories>()->bodyField()->editor()->accessibleName(), i18n("posts.hints.whatHappened?"));
    auto* news = open<PostFormForNews>();
    EXPECT_EQ(news->bodyField()->editor()->accessibleName(), i18n("posts.hints.whatIsTheNews?"));
    // The two questions must also differ from each other. Without this line the test would pass if
    // both keys had the same translation.
    EXPECT_NE(news->bodyField()->editor()->accessibleName(), i18n("posts.hints.whatHappened?"));
}

// The sheet a form opens in is read by the form's title.
TEST_F(PostFormTest, EachFormIsNamedByItsTitle)
{
    EXPECT_EQ(open<PostFormForStories>()->accessibleName(), i18n("posts.shareStory"));
    EXPECT_EQ(open<PostFormForNews>()->accessibleName(), i18n("posts.shareNews"));
    // Overwrites the local profile with one that has an id but no names. The forms opened above
    // keep their titles; the next one finds no username and is named after the problem.
    UserProfile profile;
    profile.id = uid;
    UserProfilePreferences::saveToPreferences(profile);
    EXPECT_EQ(open<PostFormForStories>()->accessibleName(), i18n("posts.storyPostFormErrorHeader"));
}

TEST_F(PostFormTest, AMemberWithoutUsernameGetsTheExplanationInsteadOfTheForm)
{
    // The display name is filled in, so the missing username alone is what keeps the form from
    // showing.
    UserProfile profile;
    profile.id = uid;
    profile.displayName = QStringLiteral("Night Watcher");
    UserProfilePreferences::saveToPreferences(profile);
    auto* story = open<PostFormForStories>();
    EXPECT_FALSE(story->showsForm());
    ASSERT_NE(story->profileProblem(), nullptr);
    EXPECT_EQ(story->profileProblem()->text(), i18n("posts.postFormNotSignedInOrProfileProblem"));
    auto* news = open<PostFormForNews>();
    EXPECT_FALSE(news->showsForm());
}

TEST_F(PostFormTest, AFailedPublishShowsTheStoreMessageAndKeepsTheDrafts)
{
    // The profile kept locally no longer matches the one on the server: the
    // backend refuses the post.
    UserProfile profile;
    profile.id = uid;
    profile.username = QStringLiteral("someone-else");
    profile.displayName = QStringLiteral("Night Watcher");
    UserProfilePreferences::saveToPreferences(profile);
    auto* form = open<PostFormForNews>();
    type(form->bodyField(), body10);
    clickModeButton(form);
    type(form->titleField()->field(), QStringLiteral("A news post"));
    publish(form);
    EXPECT_EQ(messageBarText(), QStringLiteral("Exception: ") + i18n("content.couldNotAdd", QStringLiteral("post")));
    // The query goes by author id, which is still the member's own here, so a post stored under
    // the other username would be found.
    EXPECT_TRUE(postsOfMember().isEmpty());
    // A successful publish clears the drafts; a refused one must leave them, so that the member
    // can try again. The title was typed just before publishing and may still be waiting for its
    // delayed save.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("draftTitleOfNews_null")) == QStringLiteral("A news post"); }));
    EXPECT_EQ(stored(QStringLiteral("draftBodyOfNews_null")), body10);
}

}  // namespace
}  // namespace oravel
