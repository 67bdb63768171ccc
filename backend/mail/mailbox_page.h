#pragma once

#include <QList>

#include "backend/mail/html_page.h"
#include "backend/mail/mail_message.h"

namespace oravel::backend {

// The mailbox web page: every message of the outbox, newest first, with
// its headers and its text, links clickable.
class MailboxPage {
 public:
  static HtmlPage render(const QList<MailMessage>& messages);
};

}  // namespace oravel::backend
