#include "code_keys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace oravel::translations {

std::vector<CodeKey> keysInSource(const QString& source, const QString& file)
{
    // The call's first argument must be a plain string literal; a word
    // character before the name (myi18n) makes it another function.
    static const QRegularExpression call(QStringLiteral(R"re((?<!\w)i18n(?:Key)?\(\s*"([^"\\\n]*)")re"));
    // A stored key is made only by i18nKey: one written with anything but a
    // literal would hide its key from this scan, so it is reported.
    static const QRegularExpression hidden(QStringLiteral(R"re((?<!\w)i18nKey\(\s*(?!["\s)])(\w[^)\n]*)\))re"));
    const auto lineOf = [&](qsizetype at) { return int(QStringView(source).left(at).count(u'\n')) + 1; };
    std::vector<CodeKey> keys;
    for (auto it = call.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        keys.push_back({match.captured(1), file + u':' + QString::number(lineOf(match.capturedStart()))});
    }
    for (auto it = hidden.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The declaration of i18nKey itself takes a parameter, not a key.
        if (match.captured(1).startsWith(QLatin1String("const char")))
            continue;
        keys.push_back({QString(), file + u':' + QString::number(lineOf(match.capturedStart())) + QStringLiteral(" (i18nKey(")
                                       + match.captured(1) + QStringLiteral(") is not a literal)")});
    }
    return keys;
}

std::vector<CodeKey> keysInCode(const QString& root, const QStringList& folders)
{
    std::vector<CodeKey> keys;
    const QDir base(root);
    for (const QString& folder : folders) {
        QDirIterator files(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
            QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                keys.push_back({QString(), base.relativeFilePath(path) + QStringLiteral(": unreadable")});
                continue;
            }
            const auto found = keysInSource(QString::fromUtf8(file.readAll()), base.relativeFilePath(path));
            keys.insert(keys.end(), found.begin(), found.end());
        }
    }
    return keys;
}

std::vector<Problem> missingCodeKeys(const std::vector<CodeKey>& keys, const Catalog& catalog)
{
    std::vector<Problem> problems;
    for (const CodeKey& used : keys)
        if (!catalog.has(used.key))
            problems.push_back({catalog.language, used.key, QStringLiteral("is used at %1 but missing").arg(used.location)});
    return problems;
}

}  // namespace oravel::translations
