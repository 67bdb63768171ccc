// Operator settings: the data folder's settings.ini, overridden by ORAVEL_* variables.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend/backend_settings.h"
#include "core/error.h"

namespace oravel::backend::testing {
namespace {

TEST(BackendSettingsTest, FileThenEnvironment) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("settings.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[smtp]\nhost=mail.example.org\nport=2525\npassword=from-file\n[mail]\nsupport=help@example.org\n"
             "[accounts]\nenumerationProtection=false\nargon2MemoryKiB=19456\ntrustedProxies=10.0.0.2, ::1\n"
             "[github]\nrepository=o/r\n");
  file.close();
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("ORAVEL_SMTP_PASSWORD"), QStringLiteral("from-environment"));
  environment.insert(QStringLiteral("ORAVEL_GITHUB_TOKEN"), QStringLiteral("token"));
  const BackendSettings s = BackendSettings::load(dir.path(), QString(), environment);
  EXPECT_EQ(s.smtp.host, QStringLiteral("mail.example.org"));
  EXPECT_EQ(s.smtp.port, 2525);
  EXPECT_EQ(s.smtp.password, QStringLiteral("from-environment"));
  EXPECT_EQ(s.functions.supportAddress, QStringLiteral("help@example.org"));
  EXPECT_TRUE(s.functions.filesIssues());
  EXPECT_FALSE(s.accounts.enumerationProtection);
  EXPECT_EQ(s.accounts.argonMemLimitBytes, std::size_t{19456} * 1024);
  EXPECT_EQ(s.signingKeyFile, dir.filePath(QStringLiteral("signing.key")));
  EXPECT_FALSE(s.emulator);
  EXPECT_EQ(s.accounts.trustedProxies, (QStringList{QStringLiteral("10.0.0.2"), QStringLiteral("::1")}));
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
  notAnAddress.insert(QStringLiteral("ORAVEL_TRUSTED_PROXIES"), QStringLiteral("10.0.0.2, proxy.example.org"));
  EXPECT_THROW(BackendSettings::load(dir.path(), QString(), notAnAddress), core::Error);
  QProcessEnvironment bad;
  bad.insert(QStringLiteral("ORAVEL_SMTP_PORT"), QStringLiteral("twenty-five"));
  EXPECT_THROW(BackendSettings::load(dir.path(), QString(), bad), core::Error);
  EXPECT_THROW(BackendSettings::load(dir.path(), dir.filePath(QStringLiteral("missing.ini")), QProcessEnvironment()), core::Error);
}

}  // namespace
}  // namespace oravel::backend::testing
