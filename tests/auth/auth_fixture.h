#pragma once

#include "screen_test.h"

#include "backend/mail/mail_address.h"
#include "core/document.h"
#include "core/value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace oravel {
class App;
class CredentialForm;
class Router;
}  // namespace oravel

namespace oravel::testing {

// One mail the embedded backend sent, as kept in its outbox.
struct SentMail {
    QStringList to;
    QString replyTo;
    QString subject;
    QString body;
};

// The running app on a fresh embedded backend, or unchanged on the external
// oravel-server the emulator variables name, with what the joining pages
// need around it: members made through the real account service, their
// verification links opened over loopback HTTP, and the mail outbox (the
// backend's data folder). An external server outlives a test, so each test
// uses addresses of its own (address()).
class AuthTest : public ScreenTest {
protected:
    AuthTest();
    void SetUp() override;

    // An e-mail address no other test or run uses: the local part, a unique tag, @example.org.
    static QString address(const QString& localPart);
    bool isExternal() const { return !services->isEmbedded(); }

    Router& router() const;
    // Every mail sent so far, oldest first.
    QList<SentMail> outbox() const;
    // The mails sent to this address.
    QList<SentMail> mailsTo(const QString& address) const;
    // The first link in the newest mail to this address whose query has this mode.
    QUrl linkIn(const QString& address, const QString& mode) const;
    // Opens a link as a browser would (GET; POST with a form when given).
    int openLink(const QUrl& url, const QByteArray& form = {}) const;

    // Creates a member (signed in) and returns the id.
    QString createMember(const QString& email);
    // Verifies the signed-in member's address through the mailed link.
    void verifySignedInMember();
    // Writes the member's profile past the access rules.
    void seedProfile(const QString& uid, const core::ValueMap& fields) const;
    // Reads a document past the access rules.
    std::optional<core::Document> storedDocument(const QString& path) const;
    // Signs out the way the app does (session, kept profile, preferences).
    void signOut();

    // Opens the sign-in page (on top of home) and returns its form.
    CredentialForm* openSignIn();
    // Types into the form's fields and presses its button.
    void submit(CredentialForm* form, const QString& email, const QString& password);
    // Waits for the router to arrive at a location.
    bool arrivesAt(const QString& location, int timeoutMs = 15000) const;
    QString currentBar() const;

    App* app = nullptr;
    const QString password = QStringLiteral("Str0ng-enough!");
};

}  // namespace oravel::testing
