// The pieces every writing form shares: the body field with its length limit
// and input-method composition, the discard button and dialog, and the time
// stamp of new content.
#include "content/forms/body_form_field.h"
#include "content/forms/spell_check.h"
#include "content/forms/spell_checker.h"
#include "content/forms/discard_button.h"
#include "content/forms/show_discard_dialog.h"
#include "content/forms/stripped_date_time_now.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "views/icon_view.h"
#include "views/overlay_stack.h"

#include "screen_test.h"
#include "test_support.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::waitUntil;

// Builds the setup that the field tests share, with only the limit left open. The validator
// refuses empty text and nothing else, so blanks pass. The hint is a fixed string that no language
// change touches, so a test about languages has to put its own in place.
BodyFormField::Setup limitedTo(int maxLength)
{
    BodyFormField::Setup setup;
    setup.hint = [] { return QStringLiteral("Write a response…"); };
    setup.validator = [](const QString& text) -> std::optional<TextKey> {
        if (text.isEmpty())
            return i18nKey("general.writeSomething");
        return std::nullopt;
    };
    setup.maxLength = maxLength;
    return setup;
}

// Plays one step of an input method: preedit is the text still being composed, commit the text
// that enters the document. A null commit sets no commit string, and an empty preedit ends the
// composition. So "ご" with "日本" commits two characters and composes on, while an empty preedit
// with "語" commits one and ends.
void compose(QWidget* editor, const QString& preedit, const QString& commit = {})
{
    QInputMethodEvent event(preedit, {});
    if (!commit.isNull())
        event.setCommitString(commit);
    // sendEvent delivers the event before it returns, so a caller can check the field's state on
    // its next line.
    QApplication::sendEvent(editor, &event);
}

class FormPiecesTest : public testing::ScreenTest {
protected:
    BodyFormField* placeField(BodyFormField::Setup setup)
    {
        auto* field = place(new BodyFormField(std::move(setup)));
        field->editor()->setFocus();
        return field;
    }

    // Closed dialogs linger until deleted later; the button of this one.
    static QPushButton* dialogButton(const OverlayLayer* dialog, const QString& suffix)
    {
        // The buttons' object names are the dialog's name plus a suffix, "Yes" or "No". findChild
        // gives null when there is no such button.
        return dialog->content()->findChild<QPushButton*>(discard_dialog::name + suffix);
    }
};

TEST(StrippedDateTimeNow, IsLocalNowWithoutTheFractionOfASecond)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = strippedDateTimeNow();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    // The stamp may lie before the first reading, by up to 999 milliseconds, because its fraction
    // is cut. The lower bound is therefore that reading without its own milliseconds: with
    // 12:00:05.300 read first, a stamp of 12:00:05.000 passes and 12:00:04.000 does not.
    EXPECT_GE(now, before.addMSecs(-before.time().msec()));
    EXPECT_LE(now, after);
    // What the stored text form says is all there is to it.
    const QString written = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The format has no place for milliseconds, so a fraction left in the stamp would be lost on
    // the way and the two would differ.
    EXPECT_EQ(QDateTime::fromString(written, QStringLiteral("yyyy-MM-dd HH:mm:ss")), now);
}

TEST(StrippedDateTimeNow, CutsAnyDateTimeToItsSecondInLocalTime)
{
    // The 999 milliseconds tell cutting from rounding: rounding would carry over to midnight of
    // the 16th, cutting stays at 23:59:59 on the 15th.
    const QDateTime utc(QDate(2026, 12, 15), QTime(23, 59, 59, 999), Qt::UTC);
    const QDateTime cut = strippedDateTime(utc);
    EXPECT_EQ(cut.timeSpec(), Qt::LocalTime);
    // Compared in UTC, so the expected value is the same whatever time zone the machine is in.
    EXPECT_EQ(cut.toUTC(), QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59), Qt::UTC));
}

// Typing or pasting beyond the limit keeps the text before and after the
// cursor and drops the end of what came in.
TEST_F(FormPiecesTest, InputBeyondTheLimitIsCutFromTheEndOfWhatCameIn)
{
    // The cursor is the place in the earlier text where the input goes in, counted like the limit
    // in UTF-16 code units.
    struct Case {
        const char* name;
        QString before;
        int cursor;
        QString input;
        QString expected;
    };
    const QString pair = QString::fromUtf8("\xF0\x9F\x91\xBD");  // one character, two code units
    // The limit is 10 in each row. In the middle of "abcdef" there is room for 10 - 6 = 4 more, so
    // of "XYZWVU" the first four stay and "def" keeps its place behind them. After nine characters
    // one unit is free, too little for the pair, which is dropped whole; after eight it fits
    // exactly.
    const QList<Case> cases = {
        {"paste at the end", "abcdef", 6, "ghijklmn", "abcdefghij"},
        {"paste in the middle keeps the tail", "abcdef", 3, "XYZWVU", "abcXYZWdef"},
        {"typing at the limit does nothing", "abcdefghij", 4, "k", "abcdefghij"},
        {"within the limit stays whole", "abc", 3, "def", "abcdef"},
        {"a two-unit character never splits", "abcdefghi", 9, pair, "abcdefghi"},
        {"a two-unit character that fits stays", "abcdefgh", 8, pair, "abcdefgh" + pair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = placeField(limitedTo(10));
        field->setText(c.before);
        QTextCursor cursor = field->editor()->textCursor();
        cursor.setPosition(c.cursor);
        field->editor()->setTextCursor(cursor);
        // The spy is made after the text and cursor are set, so it counts only what the insertion
        // causes.
        QSignalSpy edited(field, &BodyFormField::edited);
        field->editor()->insertPlainText(c.input);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(field->editor()->toPlainText(), c.expected);
        EXPECT_LE(field->text().size(), 10);
        // A changed text must be announced once, and with the text after the cut, not with the
        // overlong one in between. Where the input changes nothing, the number of signals is left
        // open.
        if (field->text() != c.before) {
            ASSERT_EQ(edited.count(), 1);
            EXPECT_EQ(edited.first().first().toString(), c.expected);
        }
        delete field;
    }
}

TEST_F(FormPiecesTest, KeysPressedInAFullFieldAreNotTakenButEditingKeysAre)
{
    auto* field = placeField(limitedTo(5));
    field->setText(QStringLiteral("abcde"));
    QSignalSpy edited(field, &BodyFormField::edited);
    QTest::keyClicks(field->editor(), QStringLiteral("fg"));
    EXPECT_EQ(field->text(), QStringLiteral("abcde"));
    EXPECT_EQ(edited.count(), 0);
    // Backspace frees one place and x takes it: "abcde", "abcd", "abcdx".
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    QTest::keyClick(field->editor(), 'x');
    EXPECT_EQ(field->text(), QStringLiteral("abcdx"));
    field->editor()->selectAll();
    // The selected text has to be counted as gone before the new character is measured: 5 - 5 + 1
    // = 1, well within the limit although the field was full.
    QTest::keyClick(field->editor(), 'z');
    EXPECT_EQ(field->text(), QStringLiteral("z")) << "typing over a selection replaces it";
}

TEST_F(FormPiecesTest, ADraftLongerThanTheLimitIsCutFromItsEndWithoutCountingAsTyping)
{
    auto* field = placeField(limitedTo(5));
    // The spy has to exist before setText here, since the silence of setText itself is what is
    // checked.
    QSignalSpy edited(field, &BodyFormField::edited);
    field->setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(field->text(), QStringLiteral("abcde"));
    EXPECT_EQ(edited.count(), 0);
}

// An input method shows its composition before committing it; cutting in the
// middle of one breaks Japanese and Chinese input, so the cut waits for its end.
TEST_F(FormPiecesTest, TheLimitWaitsForACompositionToEnd)
{
    auto* field = placeField(limitedTo(10));
    field->setText(QStringLiteral("123456789"));
    QSignalSpy edited(field, &BodyFormField::edited);

    // Nine characters and four in composition would make 13, but text() leaves the four out: Qt
    // keeps them in the layout, not in the document, until they are committed.
    compose(field->editor(), QString::fromUtf8("にほんご"));
    EXPECT_TRUE(field->isComposing());
    EXPECT_EQ(field->text(), QStringLiteral("123456789"));
    EXPECT_EQ(edited.count(), 0) << "a composition alone changes no text";

    // Some input methods commit part while composing on.
    compose(field->editor(), QString::fromUtf8("ご"), QString::fromUtf8("日本"));
    EXPECT_TRUE(field->isComposing());
    // 9 + 2 = 11, one over the limit, and it stays so as long as "ご" is still being composed.
    EXPECT_EQ(field->text(), QString::fromUtf8("123456789日本")) << "nothing is cut mid-composition";

    // The last commit makes 12 characters and the empty preedit ends the composition. The cut then
    // keeps the first ten, so "日" stays and "本" and "語" go.
    compose(field->editor(), QString(), QString::fromUtf8("語"));
    EXPECT_FALSE(field->isComposing());
    // The cut may come a little after the event has been handled, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return field->text().size() == 10; }));
    EXPECT_EQ(field->text(), QString::fromUtf8("123456789日"));
    EXPECT_EQ(field->editor()->toPlainText(), field->text());
    // Only the last signal is pinned down: whatever was announced on the way, listeners must end
    // up with the text after the cut.
    EXPECT_EQ(edited.last().first().toString(), field->text());
}

TEST_F(FormPiecesTest, ACompositionThatEndsWithoutCommittingIsCutThen)
{
    auto* field = placeField(limitedTo(4));
    compose(field->editor(), QString::fromUtf8("ちゅう"), QString::fromUtf8("中文输入"));
    compose(field->editor(), QString::fromUtf8("ご"), QString::fromUtf8("法"));
    EXPECT_EQ(field->text().size(), 5);
    // This event brings neither preedit nor commit, so the document does not change by it. A cut
    // that ran only on text changes would never come; the end of the composition has to bring it
    // about, taking five characters back to four.
    compose(field->editor(), QString());  // the composition is dropped
    EXPECT_TRUE(waitUntil([&] { return field->text().size() == 4; }));
    EXPECT_EQ(field->text(), QString::fromUtf8("中文输入"));
}

TEST_F(FormPiecesTest, TheFieldGrowsFromOneLineToItsMostLinesThenScrolls)
{
    BodyFormField::Setup setup = limitedTo(2000);
    // With at most 4 lines, three lines of text show as 3 and seven as 4. The height taken at
    // seven lines must then hold at eight, and clearing the field brings it back to 1.
    setup.maxLines = 4;
    auto* field = placeField(setup);
    // The first height is the measure for the growth below, so pending layout events run before it
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(field->shownLines(), 1);
    const int oneLine = field->editor()->height();
    field->editor()->insertPlainText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(field->shownLines(), 3);
    EXPECT_GT(field->editor()->height(), oneLine);
    field->editor()->insertPlainText(QStringLiteral("\nfour\nfive\nsix\nseven"));
    EXPECT_EQ(field->shownLines(), 4);
    const int tallest = field->editor()->height();
    field->editor()->insertPlainText(QStringLiteral("\neight"));
    EXPECT_EQ(field->editor()->height(), tallest);
    field->clear();
    EXPECT_EQ(field->shownLines(), 1);
}

TEST_F(FormPiecesTest, ValidationShowsItsMessageOnlyWhenAskedAndClearsWithTyping)
{
    auto* field = placeField(limitedTo(2000));
    // A new field is empty and so already invalid, but it says nothing until validate is called.
    EXPECT_TRUE(field->messageLabel()->isHidden());
    EXPECT_FALSE(field->validate());
    EXPECT_EQ(field->messageText(), i18n("general.writeSomething"));
    EXPECT_FALSE(field->messageLabel()->isHidden());
    // The message is the editor's accessible description too, so a screen reader can speak it.
    EXPECT_EQ(field->editor()->accessibleDescription(), i18n("general.writeSomething"));
    // Two blanks are not empty text, so the validator has nothing against them, and they are not
    // trimmed. The typing alone clears the message; the test does not validate again.
    QTest::keyClicks(field->editor(), QStringLiteral("  "));
    EXPECT_EQ(field->text(), QStringLiteral("  "));
    EXPECT_FALSE(field->message().has_value()) << "blanks are something";
    EXPECT_TRUE(field->messageLabel()->isHidden());
}

TEST_F(FormPiecesTest, TheFieldIsNamedByItsLabelOrHintAndRetextedWithTheLanguage)
{
    BodyFormField::Setup setup = limitedTo(2000);
    // Replaces the fixed hint with one that is looked up at each call, so that a change of
    // language can show in it.
    setup.hint = [] { return i18n("responses.respondHintText"); };
    auto* field = placeField(setup);
    EXPECT_EQ(field->editor()->placeholderText(), i18n("responses.respondHintText"));
    EXPECT_EQ(field->editor()->accessibleName(), i18n("responses.respondHintText"));
    EXPECT_TRUE(field->editor()->focusPolicy() & Qt::TabFocus);
    Localization::instance().setLanguage(QStringLiteral("de"));
    QApplication::processEvents();
    // i18n now looks the key up in German, so the field must have called its hint function again
    // and not kept the string it got first.
    EXPECT_EQ(field->editor()->placeholderText(), i18n("responses.respondHintText"));
    EXPECT_NE(field->editor()->placeholderText(), QStringLiteral("Write a response…"));
}

TEST_F(FormPiecesTest, TheDiscardButtonRunsItsActionByMouseAndKeyboard)
{
    int discarded = 0;
    auto* button = place(new DiscardButton([&] { ++discarded; }));
    EXPECT_EQ(button->label(), i18n("buttons.discard"));
    EXPECT_EQ(button->accessibleName(), i18n("buttons.discard"));
    EXPECT_EQ(button->iconView()->iconName(), QStringLiteral("delete"));
    EXPECT_EQ(button->ink(), Theme::tokens().onSurface);
    // Without a position QTest clicks the centre of the widget; this click lands three pixels in
    // from the top left corner.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().topLeft() + QPoint(3, 3));
    EXPECT_EQ(discarded, 1) << "the icon end of it counts too";
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(discarded, 2);
}

TEST_F(FormPiecesTest, TheDiscardButtonTakesTheInkItIsGiven)
{
    // The ink is given as a pointer to a member of ThemeTokens and not as a colour, so it can be
    // looked up in whichever tokens are current.
    auto* button = place(new DiscardButton({}, &ThemeTokens::onPrimary));
    EXPECT_EQ(button->ink(), Theme::tokens().onPrimary);
    // If the two tokens had the same colour, the check above would prove nothing.
    EXPECT_NE(button->ink(), Theme::tokens().onSurface);
}

TEST_F(FormPiecesTest, NoOrATapOutsideClosesTheDiscardDialogAndKeepsTheDraft)
{
    for (const bool tapOutside : {false, true}) {
        SCOPED_TRACE(tapOutside ? "tap outside" : "No");
        bool confirmed = false;
        OverlayLayer* dialog = showDiscardDialog(window.get(), [&] { confirmed = true; });
        QPushButton* no = dialogButton(dialog, QStringLiteral("No"));
        ASSERT_NE(no, nullptr);
        EXPECT_EQ(no->text(), i18n("buttons.no"));
        EXPECT_EQ(dialog->content()->findChild<QLabel*>(discard_dialog::name + QStringLiteral("Title"))->text(),
                  i18n("content.discardDraft?"));
        // No mouse event is sent for the tap outside; dismissing the layer through the stack
        // stands for it.
        if (tapOutside)
            EXPECT_TRUE(OverlayStack::of(window.get()).dismiss(dialog));
        else
            no->click();
        // Closing may take a while. Waiting for an empty stack lets the next round start afresh,
        // and an action that ran during the closing would still be noticed below.
        EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(window.get()).count() == 0; }));
        EXPECT_FALSE(confirmed);
    }
}

// Yes runs the action, then closes the top-most screen, then drops the focus:
// an action that closes the dialog itself takes the sheet under it along.
TEST_F(FormPiecesTest, YesConfirmsThenClosesTheTopMostScreenThenDropsTheFocus)
{
    // Two overlays are open, the sheet and the dialog on it. Yes closes one by itself, which
    // leaves 2 - 1 = 1; an action that closes the dialog makes it two, which leaves 2 - 2 = 0.
    struct Case {
        const char* name;
        bool actionClosesDialog;
        int overlaysLeft;
    };
    for (const Case& c : {Case{"action leaves the dialog", false, 1}, Case{"action closes the dialog", true, 0}}) {
        SCOPED_TRACE(c.name);
        OverlayStack& overlays = OverlayStack::of(window.get());
        auto* sheetContent = new QPlainTextEdit;
        OverlayLayer* sheet = overlays.showBottomSheet(sheetContent, 300);
        // Puts the focus into the sheet first, so that there is one to drop.
        sheetContent->setFocus();
        // No count can be -1, so this value remaining would show that the action never ran.
        int openWhenConfirmed = -1;
        OverlayLayer* dialog = showDiscardDialog(window.get(), [&] {
            openWhenConfirmed = overlays.count();
            if (c.actionClosesDialog)
                overlays.closeTop();
        });
        EXPECT_EQ(overlays.top(), dialog);
        // No wait follows the click: the action, the closing and the loss of focus must all have
        // happened when it returns.
        dialogButton(dialog, QStringLiteral("Yes"))->click();
        EXPECT_EQ(openWhenConfirmed, 2) << "the action runs before anything closes";
        EXPECT_EQ(overlays.count(), c.overlaysLeft);
        // When one overlay is left, it has to be the sheet and not the dialog.
        EXPECT_EQ(overlays.isOpen(sheet), c.overlaysLeft == 1);
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
        overlays.closeAll();
        QApplication::processEvents();
    }
}

// The words of the text the spelling underlines, in order.
QStringList underlined(const QPlainTextEdit* editor)
{
    QStringList words;
    // The underlines are extra formats on each block's layout and not part of the document's own
    // character formats, so they are read from there. A range counts from the start of its block,
    // hence the cut from the block's text.
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
    return words;
}

// Misspelt words of a body field are underlined as they are typed, in the
// interface language; tags, links and words with digits are left alone; a
// language without a dictionary underlines nothing.
TEST_F(FormPiecesTest, MisspeltWordsAreUnderlinedInTheInterfaceLanguage)
{
    // A missing dictionary ends the test here as a failure, not as a skip.
    if (!SpellChecker::forLanguage(QStringLiteral("en")).hasDictionary()
        || !SpellChecker::forLanguage(QStringLiteral("de")).hasDictionary())
        GTEST_FAIL() << "the hunspell dictionaries are not installed (scripts/install-deps.sh)";
    auto* field = placeField(limitedTo(2000));
    // "wacther" and the "ligth" in the link are misspelt as well, so the tag and the link each
    // have something to pass over, as does "2026abc". Only "ligths" is left.
    QTest::keyClicks(field->editor(), QStringLiteral("The ligths came back, @wacther saw them at https://example.org/ligth in 2026abc."));
    EXPECT_EQ(underlined(field->editor()), QStringList{QStringLiteral("ligths")});

    // Still checked in English, three of the German words are underlined, while "Die" is an
    // English word too and is not.
    field->editor()->setPlainText(QStringLiteral("Die Lichter kamen zurück, the lights too."));
    EXPECT_EQ(underlined(field->editor()), (QStringList{QStringLiteral("Lichter"), QStringLiteral("kamen"), QStringLiteral("zurück")}));
    Localization::instance().setLanguage(QStringLiteral("de"));
    QApplication::processEvents();
    // The language changed while the text was shown.
    const QStringList inGerman = underlined(field->editor());
    // Only "lights" is looked for and not the whole list, so the test does not depend on what the
    // German dictionary makes of "the" and "too".
    EXPECT_TRUE(inGerman.contains(QStringLiteral("lights"))) << inGerman.join(u',').toStdString();
    for (const QString& word : {QStringLiteral("Die"), QStringLiteral("Lichter"), QStringLiteral("kamen"), QStringLiteral("zurück")})
        EXPECT_FALSE(inGerman.contains(word)) << word.toStdString();

    Localization::instance().setLanguage(QStringLiteral("ja"));
    QApplication::processEvents();
    EXPECT_TRUE(underlined(field->editor()).isEmpty()) << "no dictionary, no underlines";
    // The language belongs to the one shared Localization instance, so it is put back for the
    // tests that run after this one.
    Localization::instance().setLanguage(QStringLiteral("en"));
}

// The context menu on a misspelt word offers the dictionary's suggestions
// first; choosing one replaces the word and nothing else.
TEST_F(FormPiecesTest, TheContextMenuOfAMisspeltWordOffersSuggestions)
{
    if (!SpellChecker::forLanguage(QStringLiteral("en")).hasDictionary())
        GTEST_FAIL() << "the English hunspell dictionary is not installed (scripts/install-deps.sh)";
    auto* field = placeField(limitedTo(2000));
    QPlainTextEdit* editor = field->editor();
    editor->setPlainText(QStringLiteral("The ligths came back."));
    // The spelling check is a child object of the editor and is found by its object name.
    auto* check = editor->findChild<SpellCheck*>(QStringLiteral("spellCheck"));
    ASSERT_NE(check, nullptr);
    QTextCursor at(editor->document());
    // "ligths" starts at position 4, so 6 lies between its i and its g.
    at.setPosition(6);  // inside "ligths"
    // The point is in the coordinates that cursorRect uses, those of the editor's viewport. The
    // menu belongs to the caller, who deletes it.
    std::unique_ptr<QMenu> menu(check->contextMenu(editor->cursorRect(at).center()));
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction* first = menu->actions().first();
    EXPECT_EQ(first->text(), QStringLiteral("lights"));
    first->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("The lights came back."));
    // The replaced word must have been checked again, or its old underline would still be there.
    EXPECT_TRUE(underlined(editor).isEmpty());

    at.setPosition(1);  // inside "The": the usual menu only
    std::unique_ptr<QMenu> plain(check->contextMenu(editor->cursorRect(at).center()));
    std::unique_ptr<QMenu> standard(editor->createStandardContextMenu());
    // Equal counts show that nothing was added for a word spelt right. The standard menu is made
    // from the same editor, since its entries depend on the editor's state.
    EXPECT_EQ(plain->actions().size(), standard->actions().size());
}

}  // namespace
}  // namespace oravel
