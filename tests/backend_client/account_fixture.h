#pragma once

#include "backend_fixture.h"

#include "platform/backend/account_service.h"
#include "platform/backend/session_store.h"

#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace oravel::testing {

// A backend with an account service over a session kept in a private file
// (no keychain), for the suites that sign members up, in and out.
class AccountFixture : public BackendFixture {
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        session_ = std::make_unique<SessionStore>(QStringLiteral("OravelTest"), sessionFile(), /*useKeychain=*/false);
        accounts_ = std::make_unique<AccountService>(*connection_, *session_);
    }
    void TearDown() override
    {
        accounts_.reset();
        session_.reset();
        BackendFixture::TearDown();
    }

    QString sessionFile() const { return sessionDir_.filePath(QStringLiteral("session")); }
    // Unique per test, so runs against an external server never collide.
    QString email(const QString& name) const
    {
        return name + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral("@example.org");
    }

    QTemporaryDir sessionDir_;
    std::unique_ptr<SessionStore> session_;
    std::unique_ptr<AccountService> accounts_;
    const QString password_ = QStringLiteral("Str0ng-enough!");
};

}  // namespace oravel::testing
