#pragma once

#include <QList>
#include <QUrl>

#include "backend/mail/html_page.h"
#include "backend/mail/mail_message.h"

namespace oravel::backend {

// The mailbox web page: every message of the outbox, newest first, with
// its headers and its text, links clickable. A server on loopback may take
// another port from one run to the next (when its port is taken), so
// account links mailed by an earlier run on loopback are shown leading to
// `accountPagesUrl`, where this run answers them.
class MailboxPage {
 public:
  static HtmlPage render(const QList<MailMessage>& messages, const QUrl& accountPagesUrl = QUrl());
};

}  // namespace oravel::backend
