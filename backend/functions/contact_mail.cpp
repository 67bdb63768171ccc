#include "backend/functions/contact_mail.h"

#include "backend/accounts/identity_service.h"
#include "backend/mail/outbox.h"
#include "core/error.h"

namespace oravel::backend {

ContactMail::ContactMail(Outbox& outbox, IdentityService& identity, FunctionSettings settings)
    : outbox_(outbox), identity_(identity), settings_(std::move(settings)), limiter_(settings_.mailsPerHour) {}

bool ContactMail::isSupport(const QString& address) const {
  return !settings_.supportAddress.isEmpty() && address.compare(settings_.supportAddress, Qt::CaseInsensitive) == 0;
}

QJsonValue ContactMail::call(const FunctionCall& call) {
  const AuthenticatedUser& caller = call.requireCaller();
  const QString to = call.text(QStringLiteral("to")).trimmed();
  const QString replyTo = call.text(QStringLiteral("replyTo"), true).trimmed();
  const QString subject = call.text(QStringLiteral("subject"));
  const QString body = call.text(QStringLiteral("body"));
  const auto account = identity_.account(caller.uid);
  const QString own = account ? account->email : QString();
  const auto allowed = [&](const QString& address) {
    return isSupport(address) || (!own.isEmpty() && address.compare(own, Qt::CaseInsensitive) == 0);
  };
  if (!allowed(to))
    throw core::Error(core::StatusCode::PermissionDenied,
                      QStringLiteral("Mail goes only to the support mailbox or to your own address"));
  if (!replyTo.isEmpty() && !allowed(replyTo))
    throw core::Error(core::StatusCode::PermissionDenied,
                      QStringLiteral("Replies go only to the support mailbox or to your own address"));
  if (subject.size() > kMaxSubject || body.size() > kMaxBody)
    throw core::Error::invalidArgument(QStringLiteral("The message is too long"));
  MailMessage message;
  message.to = QStringList{to};
  message.replyTo = replyTo;
  message.subject = subject;
  message.body = body;
  message.validate();  // before it counts against the limit
  limiter_.take(caller.uid, identity_.nowMs());
  outbox_.send(message);
  return QJsonValue::Null;
}

}  // namespace oravel::backend
