#pragma once

#include <QString>

namespace oravel::backend {

// Where outgoing mail is also delivered, beyond the outbox. No host: outbox only.
struct SmtpSettings {
  QString host;
  int port = 25;
  QString user;
  QString password;  // never logged
  int timeoutSeconds = 20;

  bool enabled() const { return !host.isEmpty(); }
};

}  // namespace oravel::backend
