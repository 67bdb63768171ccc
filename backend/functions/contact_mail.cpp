/*
 * Turns a member's call into one outgoing message, provided the recipient is permitted. The call
 * passes through sign-in, address checks, size checks and message validation before it touches a
 * rate limit, so a malformed request uses up no share. The limits are then taken with a single
 * clock reading, and only after them does the message reach the outbox.
 */
#include "backend/functions/contact_mail.h"

#include "backend/accounts/identity_service.h"
#include "backend/mail/mail_address.h"
#include "backend/mail/outbox.h"
#include "core/error.h"

namespace oravel::backend {

// The limiters read settings_, not the parameter, which has been moved from by then. This relies
// on settings_ being declared before them in the class, since members are initialized in
// declaration order.
ContactMail::ContactMail(Outbox& outbox, IdentityService& identity, FunctionSettings settings)
    : outbox_(outbox),
      identity_(identity),
      settings_(std::move(settings)),
      limiter_(settings_.mailsPerHour),
      recipients_(settings_.mailsPerRecipientPerHour),
      supportByOrigin_(settings_.supportMailsPerOriginPerHour),
      supportInAll_(settings_.supportMailsPerHour) {}

// An empty support address means there is no support mailbox, so nothing matches it.
bool ContactMail::isSupport(const QString& address) const {
  return !settings_.supportAddress.isEmpty() && address.compare(settings_.supportAddress, Qt::CaseInsensitive) == 0;
}

// Returns the parsed address rather than the caller's text. The order matters: the caller's own
// address passes under either rule, then OwnAddressOnly refuses all others, the support mailbox
// included.
QString ContactMail::allowedAddress(const QString& field, const QString& text, const QString& ownVerified,
                                    Recipients recipients) const {
  const auto address = MailAddress::parse(text);
  if (!address) throw core::Error::invalidArgument(QStringLiteral("%1 is not a plain e-mail address").arg(field));
  if (!ownVerified.isEmpty() && address->compare(ownVerified, Qt::CaseInsensitive) == 0) return *address;
  if (recipients == Recipients::OwnAddressOnly)
    throw core::Error(core::StatusCode::PermissionDenied, QStringLiteral("The account is deleted; restore it first"));
  if (isSupport(*address)) return *address;
  throw core::Error(core::StatusCode::PermissionDenied,
                    QStringLiteral("Mail goes only to the support mailbox or to your own verified address"));
}

QJsonValue ContactMail::call(const FunctionCall& call, Recipients recipients) {
  const AuthenticatedUser& caller = call.requireCaller();
  const QString toText = call.text(QStringLiteral("to")).trimmed();
  const QString replyToText = call.text(QStringLiteral("replyTo"), true).trimmed();
  const QString subject = call.text(QStringLiteral("subject"));
  const QString body = call.text(QStringLiteral("body"));
  // An address counts as the caller's own only once the account has proved it.
  const auto account = identity_.account(caller.uid);
  const QString own = account && account->emailVerified ? account->email : QString();
  const QString to = allowedAddress(QStringLiteral("to"), toText, own, recipients);
  // The reply address may name the team even for a deleted account: the
  // notice asks the member to write to it.
  const QString replyTo =
      replyToText.isEmpty() ? QString() : allowedAddress(QStringLiteral("replyTo"), replyToText, own, Recipients::OwnOrSupport);
  // Sizes count UTF-16 units, and the limits themselves are allowed: a subject of 512 passes, one
  // of 513 does not.
  if (subject.size() > kMaxSubject || body.size() > kMaxBody)
    throw core::Error::invalidArgument(QStringLiteral("The message is too long"));
  MailMessage message;
  message.to = QStringList{to};
  message.replyTo = replyTo;
  message.subject = subject;
  message.body = body;
  message.validate();  // before it counts against the limits
  const qint64 now = identity_.nowMs();
  limiter_.take(caller.uid, now);
  // Each message counts against its sender; then either the recipient's share or the support
  // shares apply. Lower-casing makes differently cased spellings of an address share one count.
  // The empty key gives the whole server a single count, and calls made in process have no origin
  // to count.
  if (!isSupport(to)) {
    recipients_.take(to.toLower(), now);
  } else {
    if (!call.origin.isEmpty()) supportByOrigin_.take(call.origin, now);
    supportInAll_.take(QString(), now);
  }
  outbox_.send(message);
  return QJsonValue::Null;
}

}  // namespace oravel::backend
