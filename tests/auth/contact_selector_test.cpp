/*
 * Exercises the contact selector page through the router, then the mail call on its own. The first
 * three tests open the selector, click a button and pop the form again; the value handed to pop
 * decides whether a confirmation bar appears. The last test leaves the pages aside, calls
 * callSendMail directly and reads the result from the recipient's mailbox. Each test builds its
 * own page stack or member before it checks anything.
 */
#include "auth_fixture.h"

#include "app/navigator.h"
#include "app/router.h"
#include "app/routes.h"
#include "helpers/call_send_mail.h"
#include "platform/backend/account_service.h"
#include "platform/backend/client_error.h"
#include "platform/l10n/localization.h"
#include "side_drawer/pages/contact_form_selector_page.h"
#include "backend/mail/mail_address.h"
#include "backend/mail/mail_message.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "app/app.h"

#include "test_support.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

class ContactSelector : public oravel::testing::AuthTest {
protected:
    // Going home first puts a known page under the selector. The cast gives null when the router
    // ended up on another kind of page.
    ContactFormSelectorPage* open()
    {
        router().go(Routes::home());
        router().open(Routes::contactFormSelector());
        return qobject_cast<ContactFormSelectorPage*>(router().currentPage());
    }
};

TEST_F(ContactSelector, EachEntryOpensItsForm)
{
    ContactFormSelectorPage* page = open();
    ASSERT_NE(page, nullptr);
    const QStringList expected{QStringLiteral("/bug-report"), QStringLiteral("/question"), QStringLiteral("/feedback"),
                               QStringLiteral("/general")};
    // The loop indexes buttons() by position in expected, so a different count has to stop the
    // test here rather than run past the end.
    ASSERT_EQ(page->buttons().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QPushButton* button = page->buttons()[i];
        EXPECT_FALSE(button->accessibleName().isEmpty());
        EXPECT_FALSE(button->accessibleDescription().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(router().location(), expected[i]);
        // A pop without a value means nothing was sent. The selector must come back as the same
        // object, because the loop goes on using its pointer.
        router().pop();
        EXPECT_EQ(router().currentPage(), page);
    }
    EXPECT_EQ(app->messageBars().current(), nullptr) << "going back says nothing";
}

TEST_F(ContactSelector, ASentMessageIsConfirmedUntilAcknowledged)
{
    ContactFormSelectorPage* page = open();
    QTest::mouseClick(page->buttons().first(), Qt::LeftButton);
    // Popping with successValue plays the part of a form that has sent its message, so the
    // confirmation is tested without any mail.
    router().pop(ContactFormSelectorPage::successValue);
    ASSERT_TRUE(waitUntil([&] { return currentBar() == i18n("sideDrawer.contactSuccess"); }));
    MessageBar* bar = app->messageBars().current();
    // Waits 300 ms past the default display time, when a bar on that timer would be gone.
    QTest::qWait(MessageBars::defaultDisplayMs + 300);
    EXPECT_EQ(app->messageBars().current(), bar) << "it waits for the member";
    auto* action = bar->findChild<QPushButton*>();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), i18n("buttons.okGreat"));
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return app->messageBars().current() == nullptr; }));
}

// A bar belongs to the page that raised it: the next form opened from the
// selector starts clean, and what is left after going back is that form's own.
TEST_F(ContactSelector, TheConfirmationStaysOnTheSelectorAndGoesWhenAFormOpensOverIt)
{
    ContactFormSelectorPage* page = open();
    QTest::mouseClick(page->buttons().first(), Qt::LeftButton);
    router().pop(ContactFormSelectorPage::successValue);
    ASSERT_TRUE(waitUntil([&] { return currentBar() == i18n("sideDrawer.contactSuccess"); }));
    // QPointer turns null when the bar is destroyed, so the wait below can watch for its deletion
    // without holding a dangling pointer.
    QPointer<MessageBar> bar = app->messageBars().current();

    QTest::mouseClick(page->buttons().at(1), Qt::LeftButton);  // "Ask a question"
    ASSERT_EQ(router().location(), QStringLiteral("/question"));
    EXPECT_TRUE(waitUntil([&] { return !bar; })) << "the question form opens without the selector's bar";
    EXPECT_EQ(app->messageBars().current(), nullptr);
    router().pop();
    EXPECT_EQ(app->messageBars().current(), nullptr) << "going back does not bring it back";

    // A bar raised as its page closes stays for the page returned to.
    router().open(Routes::contactFormSelector());
    // This second selector lies on top of the first, so the pop returns to page, and the bar must
    // outlive the selector it was raised over.
    app->messageBars().showPlain(QStringLiteral("closing"));
    QPointer<MessageBar> closing = app->messageBars().current();
    router().pop();
    EXPECT_EQ(router().currentPage(), page);
    EXPECT_EQ(app->messageBars().current(), closing.data());
    // Two null pointers would satisfy the comparison above, so this is the check that proves a bar
    // exists before it is dereferenced.
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->isVisible());
}

TEST_F(ContactSelector, MailGoesThroughTheServerFunctionUnchanged)
{
    const QString email = address(QStringLiteral("writer"));
    createMember(email);
    verifySignedInMember();  // the server writes only to an address its member has proved
    const qsizetype before = mailsTo(email).size();  // the verification mail
    // The umlaut and the line break would show any change of encoding or line structure on the way
    // to the mailbox.
    await(callSendMail(email, QStringLiteral("support@oravel.localhost"), QStringLiteral("Subject ü"),
                       QStringLiteral("Line one\nLine two")));
    const auto mails = mailsTo(email);
    ASSERT_EQ(mails.size(), before + 1);
    EXPECT_EQ(mails.last().subject, QStringLiteral("Subject ü"));
    EXPECT_EQ(mails.last().body.trimmed(), QStringLiteral("Line one\nLine two"));
    // A reply-to that cannot be parsed becomes an empty string and fails the comparison instead of
    // throwing.
    EXPECT_EQ(backend::MailAddress::ofMailbox(mails.last().replyTo).value_or(QString()), QStringLiteral("support@oravel.localhost"));

    await(callSendMail(email, std::nullopt, QStringLiteral("No reply-to"), QStringLiteral("Body")));
    EXPECT_TRUE(mailsTo(email).last().replyTo.isEmpty());

    // The server is no open relay; its refusal reaches the caller as it came.
    EXPECT_THROW(await(callSendMail(QStringLiteral("stranger@example.org"), std::nullopt, QStringLiteral("Hi"),
                                    QStringLiteral("Body"))),
                 ClientError);
}

}  // namespace
