// Operator settings: the data folder's settings.ini, overridden by ORAVEL_* variables.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend/accounts/client_origin.h"
#include "backend/backend_settings.h"
#include "core/error.h"

namespace oravel::backend::testing {
namespace {

// Checks how BackendSettings::load combines a data folder's ini file with environment variables
// into one settings object. Each test makes its own temporary folder and hands load an explicit
// QProcessEnvironment, so the variables of the machine running the tests are not passed in. Where
// both sources give a value the environment wins, and malformed values end in core::Error. The
// last test carries the shipped unit's proxy list through load into ClientOrigin, tying the
// packaging to how clients are told apart.
TEST(BackendSettingsTest, FileThenEnvironment) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("settings.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[smtp]\nhost=mail.example.org\nport=2525\npassword=from-file\n[mail]\nsupport=help@example.org\n"
             "[accounts]\nenumerationProtection=false\nargon2MemoryKiB=19456\ntrustedProxies=10.0.0.2, ::1\n"
             "[github]\nrepository=o/r\n");
  // Closing flushes QFile's buffer; load opens the file by path and could otherwise read it empty.
  file.close();
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("ORAVEL_SMTP_PASSWORD"), QStringLiteral("from-environment"));
  environment.insert(QStringLiteral("ORAVEL_GITHUB_TOKEN"), QStringLiteral("token"));
  const BackendSettings s = BackendSettings::load(dir.path(), QString(), environment);
  EXPECT_EQ(s.smtp.host, QStringLiteral("mail.example.org"));
  EXPECT_EQ(s.smtp.port, 2525);
  EXPECT_EQ(s.smtp.password, QStringLiteral("from-environment"));
  EXPECT_EQ(s.functions.supportAddress, QStringLiteral("help@example.org"));
  // The repository comes from the file and the token from the environment, so this holds only if
  // both sources are merged into one object.
  EXPECT_TRUE(s.functions.filesIssues());
  EXPECT_FALSE(s.accounts.enumerationProtection);
  // The key is in KiB and the field in bytes: 19456 * 1024 = 19922944.
  EXPECT_EQ(s.accounts.argonMemLimitBytes, std::size_t{19456} * 1024);
  EXPECT_EQ(s.signingKeyFile, dir.filePath(QStringLiteral("signing.key")));
  EXPECT_FALSE(s.emulator);
  // The list is split at the comma and the space after it dropped, giving two entries.
  EXPECT_EQ(s.accounts.trustedProxies, (QStringList{QStringLiteral("10.0.0.2"), QStringLiteral("::1")}));
  // A list from the environment replaces the file's list as a whole; the two file addresses do not
  // survive beside 192.0.2.1.
  environment.insert(QStringLiteral("ORAVEL_TRUSTED_PROXIES"), QStringLiteral("192.0.2.1"));
  EXPECT_EQ(BackendSettings::load(dir.path(), QString(), environment).accounts.trustedProxies, QStringList{QStringLiteral("192.0.2.1")});
}

TEST(BackendSettingsTest, DefaultsWithoutAFileAndClearErrors) {
  QTemporaryDir dir;
  const BackendSettings defaults = BackendSettings::load(dir.path(), QString(), QProcessEnvironment());
  EXPECT_TRUE(defaults.accounts.enumerationProtection);
  EXPECT_FALSE(defaults.smtp.enabled());
  EXPECT_FALSE(defaults.functions.filesIssues());
  EXPECT_TRUE(defaults.accounts.trustedProxies.isEmpty());
  QProcessEnvironment notAnAddress;
  // One host name spoils the whole list, even though the entry before it is a valid address.
  notAnAddress.insert(QStringLiteral("ORAVEL_TRUSTED_PROXIES"), QStringLiteral("10.0.0.2, proxy.example.org"));
  EXPECT_THROW(BackendSettings::load(dir.path(), QString(), notAnAddress), core::Error);
  QProcessEnvironment bad;
  bad.insert(QStringLiteral("ORAVEL_SMTP_PORT"), QStringLiteral("twenty-five"));
  EXPECT_THROW(BackendSettings::load(dir.path(), QString(), bad), core::Error);
  // A settings file named explicitly must exist, whereas a folder that merely lacks settings.ini
  // yields the defaults checked above.
  EXPECT_THROW(BackendSettings::load(dir.path(), dir.filePath(QStringLiteral("missing.ini")), QProcessEnvironment()), core::Error);
}

TEST(BackendSettingsTest, LimitsAreSettings) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("settings.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[limits]\nconnectionsPerClient=64\nwaitsPerClient=32\ncontentWritesPerMemberPerMinute=7\n"
             "[accounts]\nsignUpsPerClientPerHour=3\n[reports]\nperHour=9\n");
  file.close();
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("ORAVEL_WAITS_PER_CLIENT"), QStringLiteral("16"));
  const BackendSettings s = BackendSettings::load(dir.path(), QString(), environment);
  EXPECT_EQ(s.listener.connectionsPerOrigin, 64);
  // The file says 32 and the environment 16. The keys speak of clients where the fields speak of
  // origins, so renaming either side means updating the mapping in load.
  EXPECT_EQ(s.listener.waitsPerOrigin, 16);
  EXPECT_EQ(s.rules.contentWritesPerMemberPerMinute, 7);
  EXPECT_EQ(s.accounts.signUpAttemptsPerOriginPerHour, 3);
  EXPECT_EQ(s.functions.reportsPerHourInAll, 9);
  QProcessEnvironment negative;
  // Unlike "twenty-five", this is a well-formed integer, so it has to be refused for its range.
  negative.insert(QStringLiteral("ORAVEL_CONNECTIONS_PER_CLIENT"), QStringLiteral("-1"));
  EXPECT_THROW(BackendSettings::load(dir.path(), QString(), negative), core::Error);
}

// The shipped service listens on loopback behind a local proxy: its unit
// names that proxy, so each client is counted apart from the start.
TEST(BackendSettingsTest, TheShippedServiceTrustsTheLoopbackProxy) {
  QFile unit(QStringLiteral(ORAVEL_SOURCE_DIR "/packaging/oravel-server.service.in"));
  ASSERT_TRUE(unit.open(QIODevice::ReadOnly));
  QString proxies;
  for (const QByteArray& line : unit.readAll().split('\n')) {
    // The prefix is 35 characters long, so mid(35) leaves just the value; changing the prefix
    // means changing that number. If several lines match, the last one counts.
    if (line.startsWith("Environment=ORAVEL_TRUSTED_PROXIES=")) proxies = QString::fromLatin1(line.mid(35));
  }
  // Stops here if the unit no longer sets the variable, rather than testing an empty list.
  ASSERT_FALSE(proxies.isEmpty());
  QTemporaryDir dir;
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("ORAVEL_TRUSTED_PROXIES"), proxies);
  const ClientOrigin origins(BackendSettings::load(dir.path(), QString(), environment).accounts.trustedProxies);
  EXPECT_EQ(origins.of(QStringLiteral("127.0.0.1"), QStringLiteral("203.0.113.9")), QStringLiteral("203.0.113.9"));
  EXPECT_EQ(origins.of(QStringLiteral("::1"), QStringLiteral("203.0.113.9")), QStringLiteral("203.0.113.9"));
  // This peer is not in the list, so the address it forwards is ignored and it is counted under
  // its own.
  EXPECT_EQ(origins.of(QStringLiteral("198.51.100.7"), QStringLiteral("203.0.113.9")), QStringLiteral("198.51.100.7"));
}

}  // namespace
}  // namespace oravel::backend::testing
