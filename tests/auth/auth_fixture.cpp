/*
 * Drives the running app and its backend from the outside, so tests can act as a member and look
 * at the results. Mail is read from the .eml files in the backend's outbox folder, and the lookups
 * build on each other: the whole outbox, one recipient's mails, then one link. Verifying a member
 * chains them: a mail is requested, its link opened over HTTP, and the account reloaded. The page
 * helpers go through the app's router, so SetUp() has to run first.
 */
#include "auth_fixture.h"

#include "app/app.h"
#include "app/navigator_key.h"
#include "app/router.h"
#include "app/routes.h"
#include "auth/credential_form.h"
#include "auth/auth_action_button.h"
#include "auth/email_field.h"
#include "auth/password_field.h"
#include "auth/sign_in_or_up_page.h"
#include "backend/mail/mail_address.h"
#include "backend/mail/mail_message.h"
#include "platform/backend/account_service.h"
#include "platform/backend/embedded_backend.h"
#include "helpers/message_bars.h"
#include "user_profiles/models/member_session.h"

#include "test_support.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

namespace oravel::testing {

AuthTest::AuthTest()
    : ScreenTest(AppServices::Backend::AsConfigured)
{
}

QString AuthTest::address(const QString& localPart)
{
    return localPart + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral("@example.org");
}

void AuthTest::SetUp()
{
    app = place(new App(NavigatorKey::root()));
    ScreenTest::SetUp();
}

Router& AuthTest::router() const
{
    return app->router();
}

QList<SentMail> AuthTest::outbox() const
{
    QDir dir(QDir(services->backendDataDir()).filePath(QStringLiteral("outbox")));
    QList<SentMail> mails;
    // Sorting by file name sets the order of the result, which linkIn() relies on to find the
    // newest mail. Files that can't be opened or parsed are left out without failing the test.
    for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto message = backend::MailMessage::fromRfc5322(file.readAll()))
            mails << SentMail{message->to, message->replyTo, message->subject, message->body};
    }
    return mails;
}

QList<SentMail> AuthTest::mailsTo(const QString& address) const
{
    QList<SentMail> found;
    for (const SentMail& mail : outbox()) {
        for (const QString& to : mail.to) {
            // An entry without a readable address counts as an empty string, so it can't match a
            // real address.
            if (backend::MailAddress::ofMailbox(to).value_or(QString()).compare(address, Qt::CaseInsensitive) == 0)
                found << mail;
        }
    }
    return found;
}

QUrl AuthTest::linkIn(const QString& address, const QString& mode) const
{
    static const QRegularExpression link(QStringLiteral(R"(https?://\S+)"));
    const QList<SentMail> mails = mailsTo(address);
    // Goes from the newest mail back, and on to an older one when the newer has no link of this
    // mode. Without a match the result is an invalid QUrl, which callers can test.
    for (auto mail = mails.crbegin(); mail != mails.crend(); ++mail) {
        for (const auto& match : link.globalMatch(mail->body)) {
            const QUrl url(match.captured(0));
            if (QUrlQuery(url).queryItemValue(QStringLiteral("mode")) == mode)
                return url;
        }
    }
    return {};
}

int AuthTest::openLink(const QUrl& url, const QByteArray& form) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QNetworkReply* reply = nullptr;
    if (form.isEmpty()) {
        reply = network.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        reply = network.post(request, form);
    }
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }, 15000));
    // Without an HTTP answer the attribute is unset and the status comes out as 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

QString AuthTest::createMember(const QString& email)
{
    return services->signUp(email, password);
}

void AuthTest::verifySignedInMember()
{
    AccountService& accounts = services->accounts();
    const QString email = accounts.currentUser()->email;
    await(accounts.sendEmailVerification());
    // linkIn() looks once and doesn't wait, so the mail has to be in the outbox by the time the
    // request above has finished.
    const QUrl link = linkIn(email, QStringLiteral("verifyEmail"));
    ASSERT_TRUE(link.isValid()) << "no verification link mailed to " << email.toStdString();
    EXPECT_EQ(openLink(link), 200);
    // The link changed the account on the server; the local user shows it after a reload.
    await(accounts.reload());
    ASSERT_TRUE(accounts.currentUser()->emailVerified);
}

void AuthTest::seedProfile(const QString& uid, const core::ValueMap& fields) const
{
    services->seed(QStringLiteral("userProfiles/") + uid, fields);
}

std::optional<core::Document> AuthTest::storedDocument(const QString& path) const
{
    return services->peek(path);
}

void AuthTest::signOut()
{
    await(MemberSession::signOut());
}

CredentialForm* AuthTest::openSignIn()
{
    router().go(Routes::home());
    router().open(Routes::signInOrUp());
    auto* page = qobject_cast<SignInOrUpPage*>(router().currentPage());
    return page ? page->form() : nullptr;
}

void AuthTest::submit(CredentialForm* form, const QString& email, const QString& password)
{
    form->emailField()->edit()->setText(email);
    form->passwordField()->edit()->setText(password);
    QTest::mouseClick(form->actionButton(), Qt::LeftButton);
}

bool AuthTest::arrivesAt(const QString& location, int timeoutMs) const
{
    return waitUntil([&] { return router().location() == location; }, timeoutMs);
}

QString AuthTest::currentBar() const
{
    MessageBar* bar = app->messageBars().current();
    // An empty string means no bar is showing, so tests compare with QString() to check for
    // silence.
    return bar ? bar->text() : QString();
}

}  // namespace oravel::testing
