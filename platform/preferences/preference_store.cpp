/*
 * Keeps texts and flags in one INI file through a single QSettings object that the methods share.
 * A write changes the value in memory, flushes it to disk and then emits a signal, so a listener
 * that reads back gets the new value.
 */
#include "platform/preferences/preference_store.h"

#include <QDir>
#include <QStandardPaths>

namespace oravel {

QString PreferenceStore::defaultFilePath()
{
    // An unset and an empty variable read the same here. With ORAVEL_CONFIG_DIR=/tmp/a the result
    // is /tmp/a/preferences.ini.
    QString dir = qEnvironmentVariable("ORAVEL_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QDir::home().filePath(QStringLiteral(".config/oravel"));
    return QDir(dir).filePath(QStringLiteral("preferences.ini"));
}

PreferenceStore::PreferenceStore(const QString& filePath, QObject* parent)
    : QObject(parent)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::filePath() const
{
    return settings_->fileName();
}

bool PreferenceStore::contains(const QString& key) const
{
    return settings_->contains(key);
}

std::optional<QString> PreferenceStore::getString(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    // INI files keep every value as text; only the two words mean a flag.
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    // Other text, such as "1" or "True", yields nothing rather than a guessed flag.
    return std::nullopt;
}

QStringList PreferenceStore::keys() const
{
    return settings_->allKeys();
}

void PreferenceStore::setString(const QString& key, const QString& value)
{
    settings_->setValue(key, value);
    flush();
    emit changed(key);
}

void PreferenceStore::setBool(const QString& key, bool value)
{
    // These are the exact words getBool() compares with, so the two must change together.
    settings_->setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    flush();
    emit changed(key);
}

void PreferenceStore::remove(const QString& key)
{
    // QSettings also drops keys grouped below this one: removing "draft" takes "draft/title" with
    // it. The signal names just the key passed in.
    settings_->remove(key);
    flush();
    emit changed(key);
}

void PreferenceStore::clear()
{
    settings_->clear();
    flush();
    emit cleared();
}

void PreferenceStore::flush()
{
    // sync() also merges changes another process made to the file. A failure is logged and not
    // returned, so the calling setter still emits its signal.
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        qWarning("Preferences could not be written to %s", qPrintable(settings_->fileName()));
}

}  // namespace oravel
