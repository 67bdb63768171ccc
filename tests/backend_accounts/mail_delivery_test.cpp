// Outgoing mail: RFC 5322 files in the outbox, newest first, and delivery
// through a real SMTP server (Debian's python3-aiosmtpd) when configured.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "backend/mail/mail_address.h"
#include "backend/mail/mailbox_page.h"
#include "backend/mail/outbox.h"
#include "backend/mail/smtp_client.h"
#include "core/error.h"

namespace oravel::backend::testing {
namespace {

// Binds to port 0 so that the kernel picks an unused port, then asks the socket which one it got.
// The socket is closed before returning: the SMTP server has to bind the same port itself, and the
// unreachable-server test needs nobody listening there.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The braces zero the whole structure, and the port stays 0, which asks for any free port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // In and out parameter: it goes in as the room available and comes back as the size of the
  // address written.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Tells whether something listens on the loopback port by completing a TCP connection and closing
// it at once, without a word of SMTP. A port without a listener refuses quickly, which suits
// polling.
bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// The message the tests share, with parts that are easy to get wrong: a subject outside ASCII, a
// line that starts with a period and a link next to angle brackets. The date is left unset, so
// tests that render a page set it themselves.
MailMessage sample() {
  MailMessage m;
  m.to = QStringList{QStringLiteral("ann@example.org")};
  m.replyTo = QStringLiteral("support@oravel.test");
  // The accents and the check mark cannot stand in a plain header, so this subject has to be
  // written as an encoded word and read back.
  m.subject = QStringLiteral("Votre compte a été restauré ✓");
  // SMTP ends a message with a lone period, so a line starting with one is doubled in transit and
  // must come back as it was. The link is cut off at the angle bracket when the mailbox page shows
  // it.
  m.body = QStringLiteral("Line one\n.starts with a period\nhttps://example.org/a?b=c&d=<e>\n");
  return m;
}

// Checks the outbox from both sides: list() must give back what was sent, decoded, and the file on
// disk must be well-formed mail that other programs can read.
TEST(OutboxTest, KeepsRfc5322MessagesNewestFirst) {
  QTemporaryDir dir;
  Outbox outbox(dir.path(), QStringLiteral("Oravel <no-reply@oravel.test>"));
  outbox.send(sample());
  MailMessage second = sample();
  second.subject = QStringLiteral("Second");
  outbox.send(second);
  const auto listed = outbox.list();
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[0].subject, QStringLiteral("Second"));
  EXPECT_EQ(listed[1].subject, sample().subject);
  EXPECT_EQ(listed[1].body, sample().body);
  EXPECT_EQ(listed[1].from, QStringLiteral("Oravel <no-reply@oravel.test>"));

  // Name order has to put the message sent first in front, because its accented subject is the one
  // that needs the encoded word looked for below.
  const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2);
  QFile file(QDir(dir.path()).filePath(files.first()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray raw = file.readAll();
  // Entries that end in CRLF pin the rest of their line as well. The date, the encoded subject and
  // the message ID are checked by their start alone.
  for (const char* header : {"Date: ", "From: Oravel <no-reply@oravel.test>\r\n", "To: ann@example.org\r\n",
                             "Reply-To: support@oravel.test\r\n", "Subject: =?UTF-8?B?", "Message-ID: <",
                             "MIME-Version: 1.0\r\n", "Content-Type: text/plain; charset=UTF-8\r\n"})
    EXPECT_TRUE(raw.contains(header)) << header;
  // Splitting at LF leaves the CR on each line, so a CRLF line may hold 77 characters here. The
  // body lines are measured too, not just the headers.
  for (const QByteArray& line : raw.split('\n')) EXPECT_LE(line.size(), 78);
}

// A line break inside a header value would begin a header of its own, here a Bcc. A bare LF in the
// subject and a CRLF in the recipient must both be refused.
TEST(OutboxTest, RefusesHeaderInjectionAndKeepsNothing) {
  QTemporaryDir dir;
  Outbox outbox(dir.path(), QStringLiteral("no-reply@oravel.test"));
  MailMessage m = sample();
  m.subject = QStringLiteral("Hi\nBcc: victim@example.org");
  EXPECT_THROW(outbox.send(m), core::Error);
  // Starts again from a good message, so that the recipient is the one thing wrong with it.
  m = sample();
  m.to = QStringList{QStringLiteral("a@example.org\r\nBcc: victim@example.org")};
  EXPECT_THROW(outbox.send(m), core::Error);
  // The refusal has to come before anything is stored: a message that threw must not show up in
  // the list.
  EXPECT_TRUE(outbox.list().isEmpty());
}

TEST(MailAddressTest, ReadsOnlyPlainAddresses) {
  const QList<QPair<QString, QString>> accepted{
      {QStringLiteral("ann@example.org"), QStringLiteral("ann@example.org")},
      {QStringLiteral("Ann.Lee+news@Mail.Example.ORG"), QStringLiteral("Ann.Lee+news@mail.example.org")},
      {QStringLiteral("o'brien_1@ex-ample.co.uk"), QStringLiteral("o'brien_1@ex-ample.co.uk")},
  };
  for (const auto& [text, address] : accepted) EXPECT_EQ(MailAddress::parse(text), address) << text.toStdString();
  // Some of these are valid in the full mail grammar, such as quoted local parts, comments and
  // address literals, but are refused because two readers could find different addresses in them.
  // The others break a rule: a domain without a dot, misplaced dots or hyphens, a line break,
  // letters outside ASCII, a second at sign, or a local part of 65 characters where SMTP allows
  // 64.
  const QStringList refused{
      QStringLiteral("\"<victim@example.org>\"@attacker.example"),
      QStringLiteral("\"ann\"@example.org"),
      QStringLiteral("<victim@example.org>"),
      QStringLiteral("ann@example.org <victim@example.org>"),
      QStringLiteral("ann@example.org, victim@example.org"),
      QStringLiteral("ann(comment)@example.org"),
      QStringLiteral("ann@[127.0.0.1]"),
      QStringLiteral("ann@localhost"),
      QStringLiteral("ann..lee@example.org"),
      QStringLiteral(".ann@example.org"),
      QStringLiteral("ann@-example.org"),
      QStringLiteral("ann@example.org\r\nRCPT TO:<victim@example.org>"),
      QStringLiteral("ann@exämple.org"),
      QStringLiteral("a@b@example.org"),
      QString(65, u'a') + QStringLiteral("@example.org"),
      QString(),
  };
  // A refusal is an empty result rather than an exception, so callers have to test it before use.
  for (const QString& text : refused) EXPECT_FALSE(MailAddress::parse(text)) << text.toStdString();
  // Mailboxes: a plain name in front of one bracketed address, nothing more.
  EXPECT_EQ(MailAddress::ofMailbox(QStringLiteral("Oravel <no-reply@oravel.test>")), QStringLiteral("no-reply@oravel.test"));
  EXPECT_EQ(MailAddress::ofMailbox(QStringLiteral("no-reply@oravel.test")), QStringLiteral("no-reply@oravel.test"));
  // Each of these offers a second place to find an address, or has text after the closing bracket.
  // The last one has an address where the display name belongs.
  for (const QString& mailbox : {QStringLiteral("\"x <a@b.org>\" <victim@example.org>"), QStringLiteral("A <a@b.org> <victim@example.org>"),
                                 QStringLiteral("A <\"<victim@example.org>\"@attacker.example>"), QStringLiteral("A <a@b.org>x"),
                                 QStringLiteral("victim@example.org <a@b.org>")})
    EXPECT_FALSE(MailAddress::ofMailbox(mailbox)) << mailbox.toStdString();
}

// The outbox has to apply the strict address rules itself, to the recipients and to Reply-To, and
// store nothing when one fails.
TEST(OutboxTest, KeepsNothingForAnAddressTheEnvelopeCouldReadOtherwise) {
  QTemporaryDir dir;
  Outbox outbox(dir.path(), QStringLiteral("Oravel <no-reply@oravel.test>"));
  for (const QString& to : {QStringLiteral("\"<victim@example.org>\"@attacker.example"), QStringLiteral("Ann <ann@example.org> <victim@example.org>")}) {
    MailMessage m = sample();
    m.to = QStringList{to};
    EXPECT_THROW(outbox.send(m), core::Error) << to.toStdString();
  }
  // The recipient is good this time, which leaves Reply-To as the only reason to refuse.
  MailMessage quotedReply = sample();
  quotedReply.replyTo = QStringLiteral("\"<victim@example.org>\"@attacker.example");
  EXPECT_THROW(outbox.send(quotedReply), core::Error);
  EXPECT_TRUE(outbox.list().isEmpty());
}

// Text from a mail is untrusted HTML input: markup in the subject must come out escaped, while web
// addresses in the body become links.
TEST(OutboxTest, MailboxPageEscapesAndLinks) {
  MailMessage m = sample();
  m.subject = QStringLiteral("<script>alert(1)</script>");
  m.date = QDateTime::currentDateTimeUtc();
  const QByteArray html = MailboxPage::render({m}).html;
  EXPECT_FALSE(html.contains("<script>"));
  EXPECT_TRUE(html.contains("&lt;script&gt;"));
  // The link ends before the angle bracket of the body text, and its ampersand is escaped inside
  // the attribute.
  EXPECT_TRUE(html.contains("<a href=\"https://example.org/a?b=c&amp;d=\">"));
}

// The embedded backend takes another port when its own is taken: links it
// mailed before then lead to this run's account pages in the mailbox.
TEST(OutboxTest, MailboxPageLeadsEarlierLoopbackAccountLinksToThisRun) {
  // The base is this run's own address, the link is what the mail contains, and the last field is
  // the expected target, already escaped for HTML. In the first case port 41234 becomes 5555 while
  // the path and the code stay the same.
  struct Case {
    const char* base;
    const char* link;
    const char* shown;
  } cases[] = {
      {"http://127.0.0.1:5555", "http://127.0.0.1:41234/__/auth/action?mode=verifyEmail&oobCode=c1",
       "http://127.0.0.1:5555/__/auth/action?mode=verifyEmail&amp;oobCode=c1"},
      {"http://127.0.0.1:5555", "http://localhost:41234/__/auth/action?mode=resetPassword&oobCode=c2",
       "http://127.0.0.1:5555/__/auth/action?mode=resetPassword&amp;oobCode=c2"},
      // Other pages, other hosts and a server with a public address keep their links.
      {"http://127.0.0.1:5555", "http://127.0.0.1:41234/mailbox?key=k", "http://127.0.0.1:41234/mailbox?key=k"},
      {"http://127.0.0.1:5555", "http://evil.example:41234/__/auth/action?mode=x", "http://evil.example:41234/__/auth/action?mode=x"},
      {"https://community.example", "http://127.0.0.1:41234/__/auth/action?mode=verifyEmail&oobCode=c1",
       "http://127.0.0.1:41234/__/auth/action?mode=verifyEmail&amp;oobCode=c1"},
  };
  for (const Case& c : cases) {
    MailMessage m = sample();
    m.body = QStringLiteral("Open %1 to go on.").arg(QLatin1String(c.link));
    m.date = QDateTime::currentDateTimeUtc();
    // The second argument is this run's account action page, the target that old loopback links
    // are moved to.
    const QByteArray html = MailboxPage::render({m}, QUrl(QLatin1String(c.base) + QLatin1String("/__/auth/action"))).html;
    EXPECT_TRUE(html.contains(QByteArray("<a href=\"") + c.shown + "\">")) << c.base << " " << c.link << "\n" << html.toStdString();
  }
}

TEST(SmtpClientTest, NeverSendsCredentialsInTheClearToAnotherHost) {
  SmtpSettings settings;
  // An address from the block reserved for documentation, so the test names no real mail server.
  settings.host = QStringLiteral("192.0.2.1");
  settings.user = QStringLiteral("mailer");
  settings.password = QStringLiteral("secret");
  try {
    // Returning normally counts as a failure. The error must say that delivery is unavailable
    // without repeating the password in its text.
    SmtpClient(settings).send(QStringLiteral("a@example.org"), {QStringLiteral("b@example.org")}, "Subject: x\r\n\r\nx\r\n");
    FAIL() << "sent";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.code(), core::StatusCode::Unavailable);
    EXPECT_FALSE(e.message().contains(QStringLiteral("secret")));
  }
}

// Sends through a real server process and reads the message back from the maildir it writes, so
// encoding and dot-stuffing are checked end to end.
TEST(SmtpDeliveryTest, DeliversThroughALocalSmtpServer) {
  // A missing interpreter also gives a non-zero result, so the test is skipped in that case too.
  if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) != 0)
    GTEST_SKIP() << "python3-aiosmtpd is not installed";
  QTemporaryDir dir;
  const QString maildir = dir.filePath(QStringLiteral("maildir"));
  const int port = freeLoopbackPort();
  QProcess server;
  // The options keep the server from switching to another user, set the address it listens on and
  // choose the handler that stores mail in the maildir given last.
  server.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-c"), QStringLiteral("aiosmtpd.handlers.Mailbox"), maildir});
  // The process needs time before it listens, so the port is tried every 50 ms for up to ten
  // seconds.
  QElapsedTimer timer;
  timer.start();
  while (!accepts(port) && timer.elapsed() < 10000) QThread::msleep(50);
  ASSERT_TRUE(accepts(port)) << "the SMTP server did not start";

  SmtpSettings smtp;
  smtp.host = QStringLiteral("127.0.0.1");
  smtp.port = port;
  Outbox outbox(dir.filePath(QStringLiteral("outbox")), QStringLiteral("Oravel <no-reply@oravel.test>"), smtp);
  outbox.send(sample());

  QStringList delivered;
  timer.restart();
  // Waits for the file rather than assuming it is there when send() returns. A maildir message is
  // moved into the new folder once it is completely written, so a file seen here can be read.
  while (delivered.isEmpty() && timer.elapsed() < 10000) {
    delivered = QDir(maildir + QStringLiteral("/new")).entryList(QDir::Files);
    QThread::msleep(50);
  }
  // Stopped before the assertions, since a failed one leaves the test at once.
  server.kill();
  server.waitForFinished();
  ASSERT_EQ(delivered.size(), 1);
  QFile file(maildir + QStringLiteral("/new/") + delivered.first());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray raw = file.readAll();
  // Brings line ends to CRLF whichever form the server stored. Going through LF first keeps an
  // existing CRLF from becoming CR CR LF.
  raw.replace("\r\n", "\n");
  raw.replace("\n", "\r\n");
  const auto received = MailMessage::fromRfc5322(raw);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->subject, sample().subject);
  EXPECT_EQ(received->body, sample().body);  // the period line survived dot-stuffing
  // Delivery does not take the message out of the outbox: the stored copy stays.
  EXPECT_EQ(outbox.list().size(), 1);
}

// The port was just released and has no listener, so delivery fails. send() must still return
// without throwing and keep the message; the short timeout bounds the wait.
TEST(SmtpDeliveryTest, AnUnreachableServerStillKeepsTheMessage) {
  QTemporaryDir dir;
  SmtpSettings smtp;
  smtp.host = QStringLiteral("127.0.0.1");
  smtp.port = freeLoopbackPort();
  smtp.timeoutSeconds = 2;
  Outbox outbox(dir.path(), QStringLiteral("no-reply@oravel.test"), smtp);
  outbox.send(sample());
  EXPECT_EQ(outbox.list().size(), 1);
}

}  // namespace
}  // namespace oravel::backend::testing
