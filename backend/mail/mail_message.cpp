/*
 * Writes a message as RFC 5322 text and reads that form back. Writing validates first, then
 * encodes each header and the body; reading undoes those steps in reverse, so the two directions
 * must change together. It relies on the writer's own conventions: folded lines continue with one
 * space, recipients are joined by a comma and a space, and the body is base64.
 */
#include "backend/mail/mail_message.h"

#include <QRegularExpression>

#include "backend/mail/mail_address.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

bool hasLineBreak(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

// Control characters, tabs included, count as not ASCII here, so a header holding one is sent as
// encoded words.
bool isAscii(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() > 0x7E || c.unicode() < 0x20) return false;
  }
  return true;
}

// RFC 2047 encoded words of at most 45 bytes each, never splitting a character.
QByteArray encodeHeaderText(const QString& text) {
  if (isAscii(text)) return text.toUtf8();
  QList<QByteArray> words;
  QByteArray chunk;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is taken as one unit, since half a pair has no valid UTF-8 form.
    QString unit(text[i]);
    if (text[i].isHighSurrogate() && i + 1 < text.size()) unit += text[++i];
    const QByteArray bytes = unit.toUtf8();
    // 45 bytes give 60 base64 characters, and the 12 around them make a word of 72, within the 75
    // that RFC 2047 allows.
    if (chunk.size() + bytes.size() > 45) {
      words.append(chunk);
      chunk.clear();
    }
    chunk += bytes;
  }
  if (!chunk.isEmpty()) words.append(chunk);
  QByteArray out;
  for (const QByteArray& w : words) {
    // The line break and space fold the header, so each word stands on its own line.
    if (!out.isEmpty()) out += "\r\n ";
    out += "=?UTF-8?B?" + w.toBase64() + "?=";
  }
  return out;
}

QString decodeHeaderText(const QByteArray& value) {
  static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QString text = QString::fromUtf8(value);
  if (!text.contains(QLatin1String("=?"))) return text;
  // The bytes of all words are joined before UTF-8 decoding. Whatever stands between words is
  // dropped, which fits an encoder that puts the whole value into words.
  QByteArray utf8;
  auto it = word.globalMatch(text);
  while (it.hasNext()) utf8 += QByteArray::fromBase64(it.next().captured(1).toLatin1());
  return QString::fromUtf8(utf8);
}

}  // namespace

void MailMessage::validate() const {
  if (to.isEmpty()) throw core::Error::invalidArgument(QStringLiteral("A message needs a recipient"));
  QStringList headers = to;
  headers << from << replyTo << subject;
  for (const QString& h : headers) {
    // ofMailbox() trims its input and would accept a trailing line break, so breaks are looked for
    // separately; one in a header would start a new header line.
    if (hasLineBreak(h)) throw core::Error::invalidArgument(QStringLiteral("Line breaks are not allowed in mail headers"));
  }
  if (subject.size() > 900) throw core::Error::invalidArgument(QStringLiteral("The subject is too long"));
  QStringList mailboxes = to;
  // An empty sender or reply address is let through, but an empty entry among the recipients fails
  // the address check below.
  if (!from.isEmpty()) mailboxes << from;
  if (!replyTo.isEmpty()) mailboxes << replyTo;
  for (const QString& mailbox : mailboxes) {
    if (!MailAddress::ofMailbox(mailbox))
      throw core::Error::invalidArgument(QStringLiteral("Not a plain e-mail address: %1").arg(mailbox));
  }
}

QByteArray MailMessage::toRfc5322() const {
  validate();
  QByteArray out;
  const auto header = [&out](const char* name, const QByteArray& value) { out += name + QByteArray(": ") + value + "\r\n"; };
  header("Date", date.toUTC().toString(Qt::RFC2822Date).toLatin1());
  header("From", encodeHeaderText(from));
  header("To", encodeHeaderText(to.join(QStringLiteral(", "))));
  if (!replyTo.isEmpty()) header("Reply-To", encodeHeaderText(replyTo));
  header("Subject", encodeHeaderText(subject));
  header("Message-ID", messageId.toLatin1());
  header("MIME-Version", "1.0");
  header("Content-Type", "text/plain; charset=UTF-8");
  header("Content-Transfer-Encoding", "base64");
  out += "\r\n";
  const QByteArray encoded = body.toUtf8().toBase64();
  // Lines hold at most 76 characters: a body of 60 bytes encodes to 80, written as 76 and 4. An
  // empty body writes no line.
  for (qsizetype i = 0; i < encoded.size(); i += 76) out += encoded.mid(i, 76) + "\r\n";
  return out;
}

std::optional<MailMessage> MailMessage::fromRfc5322(const QByteArray& data) {
  const qsizetype split = data.indexOf("\r\n\r\n");
  // A missing blank line is the one case that returns none; unknown headers are skipped and absent
  // ones leave their field at its default.
  if (split < 0) return std::nullopt;
  QByteArray head = data.left(split);
  // Unfolding has to come before the split, or a continued header would lose all but its first
  // line.
  head.replace("\r\n ", " ");
  MailMessage m;
  for (const QByteArray& line : head.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    const qsizetype colon = trimmed.indexOf(':');
    if (colon <= 0) continue;
    const QByteArray name = trimmed.left(colon).toLower();
    const QByteArray value = trimmed.mid(colon + 1).trimmed();
    if (name == "date") m.date = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
    else if (name == "from") m.from = decodeHeaderText(value);
    else if (name == "to") m.to = decodeHeaderText(value).split(QStringLiteral(", "));
    else if (name == "reply-to") m.replyTo = decodeHeaderText(value);
    else if (name == "subject") m.subject = decodeHeaderText(value);
    else if (name == "message-id") m.messageId = QString::fromLatin1(value);
  }
  QByteArray body = data.mid(split + 4);
  // The base64 lines are joined again before decoding.
  body.replace("\r\n", "");
  m.body = QString::fromUtf8(QByteArray::fromBase64(body));
  return m;
}

}  // namespace oravel::backend
