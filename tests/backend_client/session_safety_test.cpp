#include "account_fixture.h"

#include "platform/backend/client_error.h"
#include "test_support.h"

#include <QFile>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

// Resolves `done` when the task has run to its end, whatever the outcome.
QCoro::Task<> watch(QCoro::Task<> task, bool& done)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
    done = true;
}

template <class T>
ClientError::Code failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const ClientError& error) {
        return error.code();
    }
    return ClientError::Code::Unknown;
}

class SessionSafety : public oravel::testing::AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        accounts_->setClock([this] { return now_; });
        QObject::connect(accounts_.get(), &AccountService::userChanged,
                         [this] { signedIn_ << accounts_->currentUser().has_value(); });
    }

    QDateTime now_ = QDateTime::currentDateTimeUtc();
    QList<bool> signedIn_;  // the signed-in state at each reported change
};

TEST_F(SessionSafety, SignOutDropsARefreshAndALookupStillInFlight)
{
    await(accounts_->createAccount(email("ann"), password_));
    ASSERT_TRUE(QFile::exists(sessionFile()));
    signedIn_.clear();

    // A lookup goes out with the current token; then, an hour on by the
    // service's clock, a request needs a fresh token.
    QCoro::Task<> lookup = accounts_->reload();
    now_ = now_.addSecs(3600);
    QCoro::Task<QString> token = accounts_->idToken();
    QCoro::Task<> signOut = accounts_->signOut();
    EXPECT_FALSE(accounts_->currentUser().has_value());  // at once, before any answer

    EXPECT_EQ(failureOf(std::move(lookup)), ClientError::Code::Cancelled);
    EXPECT_EQ(await(std::move(token)), QString());
    await(std::move(signOut));

    EXPECT_FALSE(accounts_->currentUser().has_value());
    EXPECT_EQ(await(accounts_->idToken()), QString());  // no token of the old member survives
    EXPECT_FALSE(QFile::exists(sessionFile()));
    EXPECT_EQ(signedIn_, QList<bool>{false});  // the late answers brought nobody back
}

TEST_F(SessionSafety, ASignInAnsweredAfterSignOutIsDropped)
{
    const QString address = email("bo");
    await(accounts_->createAccount(address, password_));
    await(accounts_->signOut());
    signedIn_.clear();

    QCoro::Task<AccountUser> signIn = accounts_->signIn(address, password_);
    QCoro::Task<> signOut = accounts_->signOut();
    EXPECT_EQ(failureOf(std::move(signIn)), ClientError::Code::Cancelled);
    await(std::move(signOut));
    EXPECT_FALSE(accounts_->currentUser().has_value());
    EXPECT_FALSE(QFile::exists(sessionFile()));
    EXPECT_TRUE(signedIn_.isEmpty());

    // The next sign-in is a session of its own and goes through.
    EXPECT_EQ(await(accounts_->signIn(address, password_)).email, address);
}

TEST_F(SessionSafety, ARestoreWithoutNetworkKeepsTheMemberSignedOutCleanly)
{
    const AccountUser user = await(accounts_->createAccount(email("cy"), password_));
    ASSERT_TRUE(QFile::exists(sessionFile()));

    // The next start finds no backend answering.
    BackendConnection nowhere;
    nowhere.connectTo(BackendEndpoints::forLocalServer(QStringLiteral("127.0.0.1:1"), BackendEndpoints::Mode::Emulator,
                                                       QStringLiteral("oravel")));
    SessionStore kept(QStringLiteral("OravelTest"), sessionFile(), false);
    AccountService offline(nowhere, kept);
    try {
        await(offline.restoreSession());
        ADD_FAILURE() << "nothing answers there";
    } catch (const ClientError& error) {
        EXPECT_TRUE(error.isOffline());
    }
    EXPECT_FALSE(offline.currentUser().has_value());
    EXPECT_EQ(await(offline.idToken()), QString());  // signed out: no request tries the kept token
    EXPECT_TRUE(QFile::exists(sessionFile()));        // kept for a start with network

    AccountService online(*connection_, kept);
    await(online.restoreSession());
    ASSERT_TRUE(online.currentUser().has_value());
    EXPECT_EQ(online.currentUser()->uid, user.uid);
}

TEST(SessionStoreKeychain, AStoreGoingAwayLeavesNobodyWaitingOnTheKeychain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("session"));
    auto store = std::make_unique<SessionStore>(QStringLiteral("OravelTest"), file, /*useKeychain=*/true);
    bool saved = false;
    bool loaded = false;
    QCoro::Task<> saving = watch(store->save(QStringLiteral("secret")), saved);
    QCoro::Task<> loading = watch([](SessionStore& s) -> QCoro::Task<> { co_await s.load(); }(*store), loaded);
    ASSERT_FALSE(saved);  // waiting for the keychain's answer
    store.reset();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(QFile::exists(file));  // a store that is gone writes nothing
}

TEST(SessionStoreKeychain, AClearAskedDuringASaveIsWhatStays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("session"));
    SessionStore store(QStringLiteral("OravelTest"), file, /*useKeychain=*/true);
    bool saved = false;
    bool cleared = false;
    QCoro::Task<> saving = watch(store.save(QStringLiteral("secret")), saved);
    QCoro::Task<> clearing = watch(store.clear(), cleared);
    ASSERT_TRUE(waitUntil([&] { return saved && cleared; }, 30000));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(await(store.load()), std::nullopt);
}

}  // namespace
