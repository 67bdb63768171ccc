/*
 * Speaks the client side of SMTP over a blocking socket. SmtpClient::send() drives the dialogue in
 * lock step: a command is written, and its reply is read and checked before the next one goes out.
 * A failure throws through fail(), and the unwinding closes the socket in the connection's
 * destructor. Bytes received beyond a line stay in the connection's buffer for the next read.
 */
#include "backend/mail/smtp_client.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/error.h"

namespace oravel::backend {

namespace {

[[noreturn]] void fail(const QString& what) {
  throw core::Error(core::StatusCode::Unavailable, QStringLiteral("SMTP: %1").arg(what));
}

// One connection: reads replies line by line, writes commands.
class SmtpConnection {
 public:
  SmtpConnection(const SmtpSettings& settings) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray port = QByteArray::number(settings.port);
    if (getaddrinfo(settings.host.toUtf8().constData(), port.constData(), &hints, &found) != 0 || !found)
      fail(QStringLiteral("cannot resolve %1").arg(settings.host));
    // Tries each resolved address in turn, IPv4 or IPv6, until one connects; a socket that fails
    // to connect is closed at once.
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
      const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
      if (fd < 0) continue;
      // The timeout bounds each single send or receive, not the whole exchange.
      timeval tv{settings.timeoutSeconds, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
      if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) fd_ = fd;
      else ::close(fd);
    }
    freeaddrinfo(found);
    if (fd_ < 0) fail(QStringLiteral("cannot connect to %1:%2").arg(settings.host).arg(settings.port));
  }
  ~SmtpConnection() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Reads a whole (possibly multi-line) reply and checks its code class.
  QByteArray expect(char codeClass) {
    QByteArray reply;
    for (;;) {
      const QByteArray line = readLine();
      reply += line;
      // A hyphen after the code means more lines follow: "250-SIZE" continues, "250 OK" ends the
      // reply.
      if (line.size() < 4 || line[3] != '-') break;
    }
    if (reply.isEmpty() || reply[0] != codeClass) fail(QStringLiteral("unexpected reply %1").arg(QString::fromUtf8(reply.left(200)).trimmed()));
    return reply;
  }

  void write(const QByteArray& data) {
    // send() may accept only part of the data, so the loop continues from the first unsent byte.
    qsizetype sent = 0;
    while (sent < data.size()) {
      // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by
      // default ends the process.
      const ssize_t n = ::send(fd_, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) fail(QStringLiteral("the connection broke while sending"));
      sent += n;
    }
  }

  QByteArray command(const QByteArray& line, char codeClass) {
    write(line + "\r\n");
    return expect(codeClass);
  }

 private:
  QByteArray readLine() {
    for (;;) {
      const qsizetype end = buffer_.indexOf("\r\n");
      if (end >= 0) {
        const QByteArray line = buffer_.left(end + 2);
        buffer_.remove(0, end + 2);
        return line;
      }
      if (buffer_.size() > 64 * 1024) fail(QStringLiteral("reply line too long"));
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) fail(QStringLiteral("the server closed the connection or did not answer in time"));
      buffer_.append(chunk, n);
    }
  }

  int fd_ = -1;
  QByteArray buffer_;
};

bool isLoopback(const QString& host) {
  return host == QLatin1String("localhost") || host == QLatin1String("::1") || host.startsWith(QLatin1String("127."));
}

// Lines that begin with a period get a second one (RFC 5321 4.5.2).
QByteArray dotStuffed(const QByteArray& message) {
  QByteArray out;
  out.reserve(message.size() + 64);
  for (const QByteArray& line : message.split('\n')) {
    if (line.startsWith('.')) out += '.';
    out += line + '\n';
  }
  // split() yields one piece more than there are newlines, so the loop added one newline too many:
  // "a\r\n" became "a\r\n\n" before this cut.
  out.chop(1);
  if (!out.endsWith("\r\n")) out += "\r\n";
  return out;
}

}  // namespace

void SmtpClient::send(const QString& envelopeFrom, const QStringList& recipients, const QByteArray& message) const {
  if (!settings_.user.isEmpty() && !isLoopback(settings_.host))
    fail(QStringLiteral("refusing to send credentials over an unencrypted connection to %1").arg(settings_.host));
  SmtpConnection c(settings_);
  c.expect('2');
  c.command("EHLO oravel.localhost", '2');
  if (!settings_.user.isEmpty()) {
    // AUTH PLAIN takes an empty authorization identity, the user and the password, separated by
    // NUL bytes.
    const QByteArray plain = '\0' + settings_.user.toUtf8() + '\0' + settings_.password.toUtf8();
    c.command("AUTH PLAIN " + plain.toBase64(), '2');
  }
  c.command("MAIL FROM:<" + envelopeFrom.toUtf8() + ">", '2');
  // A refused recipient throws before DATA, so the message then goes to nobody.
  for (const QString& r : recipients) c.command("RCPT TO:<" + r.toUtf8() + ">", '2');
  c.command("DATA", '3');
  // The stuffed text ends in CRLF, so this period stands alone on its line and ends the message.
  c.write(dotStuffed(message) + ".\r\n");
  c.expect('2');
  c.command("QUIT", '2');
}

}  // namespace oravel::backend
