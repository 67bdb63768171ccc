/*
 * Builds the backend's settings in layers: the defaults the structs start with, then the ini file,
 * then environment variables on top. `load` opens the file, wraps it and the environment in a
 * Source, and has the Source fill one field per call. A Source writes its target only when it
 * finds a value, so a default stands wherever nothing was configured. A value that does not parse
 * throws an error naming the ini key, even when the bad text came from the environment.
 */
#include "backend/backend_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include "backend/accounts/client_origin.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

// One setting: its key in the file and its environment variable.
struct Source {
  // Only references are held, so a Source must not outlive the file and environment it was made
  // from; `load` keeps it within one call.
  const QSettings& file;
  const QProcessEnvironment& environment;

  // An empty value counts as not set in either place. An empty variable therefore lets the file's
  // entry through instead of blanking it.
  std::optional<QString> value(const char* key, const char* variable) const {
    const QString fromEnvironment = environment.value(QLatin1String(variable));
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QVariant fromFile = file.value(QLatin1String(key));
    if (fromFile.isValid() && !fromFile.toString().isEmpty()) return fromFile.toString();
    return std::nullopt;
  }
  void text(QString& target, const char* key, const char* variable) const {
    if (const auto v = value(key, variable)) target = *v;
  }
  // Leaves the target alone when nothing is set. Zero is accepted.
  template <typename Number>
  void number(Number& target, const char* key, const char* variable) const {
    const auto v = value(key, variable);
    if (!v) return;
    bool ok = false;
    const qlonglong n = v->toLongLong(&ok);
    // "-5" parses but is refused here just as "abc" is.
    if (!ok || n < 0) throw core::Error::invalidArgument(QStringLiteral("Setting %1 must be a whole number").arg(QLatin1String(key)));
    target = Number(n);
  }
  // Addresses separated by commas or spaces, each an IP address.
  void addresses(QStringList& target, const char* key, const char* variable) const {
    const QString fromEnvironment = environment.value(QLatin1String(variable));
    const QVariant fromFile = file.value(QLatin1String(key));
    const QString joined = !fromEnvironment.isEmpty() ? fromEnvironment
                           : fromFile.typeId() == QMetaType::QStringList ? fromFile.toStringList().join(u',')
                                                                         : fromFile.toString();
    // A run of commas and blanks is one separator, so ", " between two addresses yields no empty
    // item.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList items = joined.split(separators, Qt::SkipEmptyParts);
    for (const QString& item : items) {
      // One bad item refuses the whole list before the target is touched.
      if (!ClientOrigin::isAddress(item))
        throw core::Error::invalidArgument(QStringLiteral("Setting %1 must list IP addresses").arg(QLatin1String(key)));
    }
    if (!items.isEmpty()) target = items;
  }
  void flag(bool& target, const char* key, const char* variable) const {
    const auto v = value(key, variable);
    if (!v) return;
    // Letter case does not matter. An unknown word throws instead of counting as false, so a typo
    // cannot quietly switch a setting off.
    const QString t = v->toLower();
    if (t == u"true" || t == u"1" || t == u"yes" || t == u"on") target = true;
    else if (t == u"false" || t == u"0" || t == u"no" || t == u"off") target = false;
    else throw core::Error::invalidArgument(QStringLiteral("Setting %1 must be true or false").arg(QLatin1String(key)));
  }
};

}  // namespace

// A settings file given by name must exist, while the default one in the data folder may be
// missing: QSettings then reads as empty without an error, and defaults and environment alone
// apply.
BackendSettings BackendSettings::load(const QString& dataDirectory, const QString& settingsFile,
                                      const QProcessEnvironment& environment) {
  const QString path = settingsFile.isEmpty() ? QDir(dataDirectory).filePath(QLatin1String(kSettingsFileName)) : settingsFile;
  // Without this check a mistyped path would read as an empty file and the backend would start on
  // defaults.
  if (!settingsFile.isEmpty() && !QFileInfo::exists(settingsFile))
    throw core::Error::invalidArgument(QStringLiteral("The settings file %1 does not exist").arg(settingsFile));
  const QSettings file(path, QSettings::IniFormat);
  // QSettings does not throw; a file it could not access or parse shows only in its status.
  if (file.status() != QSettings::NoError)
    throw core::Error::invalidArgument(QStringLiteral("The settings file %1 cannot be read").arg(path));
  const Source s{file, environment};
  BackendSettings b;
  s.text(b.smtp.host, "smtp/host", "ORAVEL_SMTP_HOST");
  s.number(b.smtp.port, "smtp/port", "ORAVEL_SMTP_PORT");
  s.text(b.smtp.user, "smtp/user", "ORAVEL_SMTP_USER");
  s.text(b.smtp.password, "smtp/password", "ORAVEL_SMTP_PASSWORD");
  s.text(b.mailFrom, "mail/from", "ORAVEL_MAIL_FROM");
  s.text(b.functions.supportAddress, "mail/support", "ORAVEL_SUPPORT_ADDRESS");
  s.number(b.functions.mailsPerHour, "mail/perMemberPerHour", "ORAVEL_MAILS_PER_HOUR");
  s.number(b.functions.mailsPerRecipientPerHour, "mail/perRecipientPerHour", "ORAVEL_MAILS_PER_RECIPIENT_PER_HOUR");
  s.number(b.functions.lookupsPerMinute, "limits/lookupsPerMinute", "ORAVEL_LOOKUPS_PER_MINUTE");
  s.number(b.rules.shardWritesPerMinute, "limits/counterWritesPerMinute", "ORAVEL_COUNTER_WRITES_PER_MINUTE");
  s.number(b.rules.contentWritesPerMemberPerMinute, "limits/contentWritesPerMemberPerMinute",
           "ORAVEL_CONTENT_WRITES_PER_MEMBER_PER_MINUTE");
  s.number(b.rules.contentWritesPerOriginPerMinute, "limits/contentWritesPerOriginPerMinute",
           "ORAVEL_CONTENT_WRITES_PER_ORIGIN_PER_MINUTE");
  s.number(b.rules.usernameChangesPerHour, "limits/usernameChangesPerHour", "ORAVEL_USERNAME_CHANGES_PER_HOUR");
  s.number(b.listener.connectionsPerOrigin, "limits/connectionsPerClient", "ORAVEL_CONNECTIONS_PER_CLIENT");
  s.number(b.listener.waitsPerOrigin, "limits/waitsPerClient", "ORAVEL_WAITS_PER_CLIENT");
  s.number(b.listener.connectionsPerProxy, "limits/connectionsPerProxy", "ORAVEL_CONNECTIONS_PER_PROXY");
  s.number(b.passwordQueue, "limits/passwordQueue", "ORAVEL_PASSWORD_QUEUE");
  s.number(b.queryRowsPerOriginPerMinute, "limits/queryRowsPerClientPerMinute", "ORAVEL_QUERY_ROWS_PER_CLIENT_PER_MINUTE");
  s.number(b.functions.supportMailsPerOriginPerHour, "mail/supportPerClientPerHour", "ORAVEL_SUPPORT_MAILS_PER_CLIENT_PER_HOUR");
  s.number(b.functions.supportMailsPerHour, "mail/supportPerHour", "ORAVEL_SUPPORT_MAILS_PER_HOUR");
  s.number(b.functions.reportsPerOriginPerHour, "reports/perClientPerHour", "ORAVEL_REPORTS_PER_CLIENT_PER_HOUR");
  s.number(b.functions.reportsPerHourInAll, "reports/perHour", "ORAVEL_REPORTS_PER_HOUR");
  s.number(b.accounts.signUpAttemptsPerOriginPerHour, "accounts/signUpsPerClientPerHour", "ORAVEL_SIGN_UPS_PER_CLIENT_PER_HOUR");
  s.number(b.accounts.signUpsPerHour, "accounts/signUpsPerHour", "ORAVEL_SIGN_UPS_PER_HOUR");
  s.number(b.accounts.accountMailsPerRecipientPerHour, "accounts/mailsPerRecipientPerHour",
           "ORAVEL_ACCOUNT_MAILS_PER_RECIPIENT_PER_HOUR");
  s.text(b.functions.githubToken, "github/token", "ORAVEL_GITHUB_TOKEN");
  s.text(b.functions.githubRepository, "github/repository", "ORAVEL_GITHUB_REPOSITORY");
  s.text(b.functions.githubApiUrl, "github/api", "ORAVEL_GITHUB_API_URL");
  s.text(b.accounts.projectId, "accounts/project", "ORAVEL_PROJECT_ID");
  s.text(b.accounts.publicBaseUrl, "accounts/publicUrl", "ORAVEL_PUBLIC_URL");
  s.flag(b.accounts.enumerationProtection, "accounts/enumerationProtection", "ORAVEL_EMAIL_ENUMERATION_PROTECTION");
  s.number(b.accounts.argonOpsLimit, "accounts/argon2Passes", "ORAVEL_ARGON2_PASSES");
  // The limit is held in bytes but configured in KiB, so the default is turned into KiB first,
  // perhaps replaced, and turned back below. A setting of 65536 becomes 67108864 bytes.
  qint64 memoryKiB = qint64(b.accounts.argonMemLimitBytes / 1024);
  s.number(memoryKiB, "accounts/argon2MemoryKiB", "ORAVEL_ARGON2_MEMORY_KIB");
  b.accounts.argonMemLimitBytes = std::size_t(memoryKiB) * 1024;
  s.addresses(b.accounts.trustedProxies, "accounts/trustedProxies", "ORAVEL_TRUSTED_PROXIES");
  s.text(b.signingKeyFile, "accounts/signingKeyFile", "ORAVEL_SIGNING_KEY_FILE");
  // This default depends on the data folder, so it cannot stand in the struct and is filled in
  // once file and environment have had their say. It follows the data folder even when the
  // settings file lies elsewhere.
  if (b.signingKeyFile.isEmpty()) b.signingKeyFile = QDir(dataDirectory).filePath(QStringLiteral("signing.key"));
  // `emulator` has no key or variable here, so it is returned as false and only the caller can
  // turn it on.
  return b;
}

}  // namespace oravel::backend
