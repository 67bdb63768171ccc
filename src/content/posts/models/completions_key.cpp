/*
 * Looks up the completions key in two places, the app environment first and the member's own file
 * second, with an empty string meaning none was found.
 */
#include "content/posts/models/completions_key.h"

#include "platform/config/dot_env.h"
#include "platform/preferences/preference_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace oravel {

namespace {

QString fromAppEnvironment()
{
    const DotEnv& env = DotEnv::instance();
    // An environment that is not initialized counts as having no key, which sends read() on to the
    // member's file.
    return env.isInitialized() ? env.value(CompletionsKey::name).trimmed() : QString();
}

QString fromUserFolder()
{
    QFile file(CompletionsKey::userFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming makes a value of only spaces empty, the same as no key. The file is read afresh on
    // each call, so an edited key needs no restart.
    return DotEnv::parse(QString::fromUtf8(file.readAll())).value(CompletionsKey::name).trimmed();
}

}  // namespace

QString CompletionsKey::read()
{
    const QString key = fromAppEnvironment();
    return key.isEmpty() ? fromUserFolder() : key;
}

QString CompletionsKey::userFilePath()
{
    return QFileInfo(PreferenceStore::defaultFilePath()).dir().filePath(QStringLiteral(".env"));
}

}  // namespace oravel
