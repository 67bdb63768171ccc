#include "platform/backend/session_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>
#include <qcoro/qcorosignal.h>

namespace oravel {

namespace {

const QString keychainKey = QStringLiteral("refreshToken");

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

QCoro::Task<std::optional<QString>> SessionStore::load()
{
    if (useKeychain_) {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setAutoDelete(false);
        job->setKey(keychainKey);
        job->start();
        co_await qCoro(job, &QKeychain::Job::finished);
        job->deleteLater();
        if (job->error() == QKeychain::NoError) {
            usedKeychain_ = true;
            co_return job->textData();
        }
    }
    co_return readFile();
}

QCoro::Task<> SessionStore::save(QString refreshToken)
{
    if (useKeychain_ && co_await keychainWrite(refreshToken)) {
        usedKeychain_ = true;
        removeFile();  // never leave an older copy behind in the clear
        co_return;
    }
    writeFile(refreshToken);
}

QCoro::Task<> SessionStore::clear()
{
    if (useKeychain_) {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setAutoDelete(false);
        job->setKey(keychainKey);
        job->start();
        co_await qCoro(job, &QKeychain::Job::finished);
        job->deleteLater();
    }
    removeFile();
}

QCoro::Task<bool> SessionStore::keychainWrite(const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setAutoDelete(false);
    job->setKey(keychainKey);
    job->setTextData(secret);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    job->deleteLater();
    co_return job->error() == QKeychain::NoError;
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
