#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "backend/accounts/account_settings.h"
#include "backend/functions/function_settings.h"
#include "backend/listener_limits.h"
#include "backend/mail/smtp_settings.h"
#include "backend/rules/rule_settings.h"

namespace oravel::backend {

// Everything an operator configures about the backend beyond the document
// store. Read from `settings.ini` in the data folder (or another file),
// then from ORAVEL_* environment variables, which win. Secrets (SMTP
// password, GitHub token) come only from there, never from flags.
struct BackendSettings {
  AccountSettings accounts;
  FunctionSettings functions;
  RuleSettings rules;
  ListenerLimits listener;  // caps per client; `LocalBackend` applies them
  // Password hashes (sign-up, sign-in, password changes) wait here for one
  // of the hashing threads; beyond it they are answered 503 at once.
  int passwordQueue = 256;
  // What one client origin may make the store read for queries and counts
  // per minute, in documents (index entries) visited.
  qint64 queryRowsPerOriginPerMinute = 2'000'000;
  SmtpSettings smtp;
  QString mailFrom = QStringLiteral("Oravel <no-reply@oravel.localhost>");
  QString signingKeyFile;   // default: signing.key in the data folder
  bool emulator = false;    // honour the emulators' administrative bearer "owner"

  // Throws Error(INVALID_ARGUMENT) naming a setting that cannot be read.
  static BackendSettings load(const QString& dataDirectory, const QString& settingsFile = QString(),
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  static constexpr const char* kSettingsFileName = "settings.ini";
};

}  // namespace oravel::backend
