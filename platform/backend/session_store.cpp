#include "platform/backend/session_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <coroutine>
#include <memory>

namespace oravel {

namespace {

const QString keychainKey = QStringLiteral("refreshToken");

// Starts a keychain job and resumes its waiter when the job finishes, or when
// the job is destroyed unfinished, so nobody is left waiting on a keychain
// that will never answer.
class JobEnd {
public:
    explicit JobEnd(QKeychain::Job* job)
        : job_(job)
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto resumed = std::make_shared<bool>(false);
        auto resume = [this, waiter, resumed](bool succeeded) {
            if (*resumed)
                return;  // the awaiter is gone by now: touch nothing of it
            *resumed = true;
            succeeded_ = succeeded;
            waiter.resume();
        };
        QObject::connect(job_, &QKeychain::Job::finished, job_,
                         [resume](QKeychain::Job* job) { resume(job->error() == QKeychain::NoError); });
        QObject::connect(job_, &QObject::destroyed, [resume] { resume(false); });
        // Started only now, so that even an immediate answer is heard.
        job_->start();
    }

    bool await_resume() const noexcept { return succeeded_; }

private:
    QKeychain::Job* job_;
    bool succeeded_ = false;
};

}  // namespace

SessionStore::SessionStore(QString service, QString fallbackFile, bool useKeychain, QObject* parent)
    : QObject(parent)
    , service_(std::move(service))
    , fallbackFile_(std::move(fallbackFile))
    , useKeychain_(useKeychain)
{
}

QString SessionStore::defaultFallbackFile()
{
    QString dir = qEnvironmentVariable("ORAVEL_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(QStringLiteral("session"));
}

QCoro::Task<bool> SessionStore::run(QKeychain::Job* job)
{
    QPointer<QKeychain::Job> guard(job);
    job->setAutoDelete(false);
    job->setKey(keychainKey);
    JobEnd end(job);  // named: this compiler may end a co_await temporary early
    const bool succeeded = co_await end;
    if (guard)
        guard->deleteLater();  // it may still be inside its finished signal
    co_return succeeded;
}

QCoro::Task<std::optional<QString>> SessionStore::load()
{
    QPointer<SessionStore> self(this);
    if (useKeychain_) {
        auto* job = new QKeychain::ReadPasswordJob(service_, this);
        QPointer<QKeychain::ReadPasswordJob> read(job);
        const bool found = co_await run(job);
        if (!self)
            co_return std::nullopt;
        if (found && read) {
            usedKeychain_ = true;
            co_return read->textData();
        }
    }
    co_return readFile();
}

QCoro::Task<> SessionStore::save(QString refreshToken)
{
    QPointer<SessionStore> self(this);
    const quint64 revision = ++revision_;
    if (useKeychain_) {
        auto* job = new QKeychain::WritePasswordJob(service_, this);
        job->setTextData(refreshToken);
        const bool kept = co_await run(job);
        // A clear or save asked for meanwhile decides what is kept.
        if (!self || revision_ != revision)
            co_return;
        if (kept) {
            usedKeychain_ = true;
            removeFile();  // never leave an older copy behind in the clear
            co_return;
        }
    }
    writeFile(refreshToken);
}

QCoro::Task<> SessionStore::clear()
{
    ++revision_;
    removeFile();
    if (useKeychain_)
        co_await run(new QKeychain::DeletePasswordJob(service_, this));
}

std::optional<QString> SessionStore::readFile() const
{
    QFile file(fallbackFile_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString secret = QString::fromUtf8(file.readAll()).trimmed();
    return secret.isEmpty() ? std::nullopt : std::optional<QString>(secret);
}

void SessionStore::writeFile(const QString& secret) const
{
    QDir().mkpath(QFileInfo(fallbackFile_).absolutePath());
    QSaveFile file(fallbackFile_);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Only the user may read it, from the moment it exists.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(secret.toUtf8());
    file.commit();
    QFile::setPermissions(fallbackFile_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void SessionStore::removeFile() const
{
    QFile::remove(fallbackFile_);
}

}  // namespace oravel
