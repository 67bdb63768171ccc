#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "backend/accounts/account_settings.h"
#include "backend/functions/function_settings.h"
#include "backend/mail/smtp_settings.h"

namespace oravel::backend {

// Everything an operator configures about the backend beyond the document
// store. Read from `settings.ini` in the data folder (or another file),
// then from ORAVEL_* environment variables, which win. Secrets (SMTP
// password, GitHub token) come only from there, never from flags.
struct BackendSettings {
  AccountSettings accounts;
  FunctionSettings functions;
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
