#pragma once

#include <QJsonObject>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

#include "backend/accounts/account_store.h"
#include "backend/accounts/identity_api.h"
#include "backend/accounts/identity_service.h"
#include "backend/mail/outbox.h"

namespace oravel::backend::testing {

// A fresh account service in a temporary data folder, with a cheap password
// hash, no sign-in delays and a clock the test moves.
class IdentityFixture : public ::testing::Test {
 public:
  static AccountSettings fastSettings();

 protected:
  void SetUp() override;
  // Starts the service again on the same data with other settings.
  void restartWith(const AccountSettings& settings);

  // One account call through the protocol handler: the answer's JSON and status.
  QJsonObject call(const QString& method, const QJsonObject& body, int* status = nullptr);
  QJsonObject refresh(const QString& refreshToken, int* status = nullptr);
  // The protocol error code of a failed call ("EMAIL_EXISTS"), or "" on success.
  QString errorOf(const QString& method, const QJsonObject& body);
  QJsonObject signUp(const QString& email, const QString& password = QStringLiteral("correct horse 1"));
  // The out-of-band code in the newest mail of the outbox.
  QString codeFromNewestMail() const;
  void advanceSeconds(qint64 seconds) { nowMs_ += seconds * 1000; }

  QTemporaryDir dir_;
  std::atomic<qint64> nowMs_ = 1'800'000'000'000;
  AccountSettings settings_ = fastSettings();
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<Outbox> outbox_;
  std::unique_ptr<IdentityService> service_;
  std::unique_ptr<IdentityApi> api_;
};

}  // namespace oravel::backend::testing
