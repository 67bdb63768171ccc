/*
 * Turns a language's JSON into a flat map from dotted key to text, and formats the findings that
 * checks report. Loading reads the file, parses it and walks the nested objects. Whatever goes
 * wrong is added to the catalog's problems, so a Catalog comes back in any case; a failure to read
 * or parse leaves it with one problem and no texts.
 */
#include "translation_catalog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace oravel::translations {

namespace {

// Calls itself for each nested object with the key so far as prefix: {"a": {"_": "X", "b": "Y"}}
// gives "a" = "X" and "a.b" = "Y".
void flatten(const QJsonObject& object, const QString& prefix, Catalog& catalog)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool self = it.key() == selfMember;
        const QString key = self ? prefix : prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
        // At the top level there is no enclosing key, so the text of "_" would end up under the
        // empty key.
        if (self && prefix.isEmpty()) {
            catalog.problems.push_back({catalog.language, it.key(), QStringLiteral("\"_\" is only allowed inside an object")});
        } else if (it->isObject() && !self) {
            // An object under "_" is not entered; the next branch reports it as not a text.
            flatten(it->toObject(), key, catalog);
        } else if (!it->isString()) {
            catalog.problems.push_back({catalog.language, key, QStringLiteral("is not a text")});
        } else if (it->toString().trimmed().isEmpty()) {
            catalog.problems.push_back({catalog.language, key, QStringLiteral("is empty")});
        } else {
            // emplace() keeps what is there: if a member named "a.b" meets a "b" inside "a", the
            // first one visited stays.
            catalog.texts.emplace(key, it->toString());
        }
    }
}

}  // namespace

QString Problem::toString() const
{
    // Filled in one pass, so a "%1" inside the key or the finding is not replaced.
    return QStringLiteral("[%1] %2: %3").arg(language, key, what);
}

QString describe(const std::vector<Problem>& problems)
{
    QStringList lines;
    for (const Problem& problem : problems)
        lines << problem.toString();
    return lines.join(u'\n');
}

const QStringList& interfaceLanguages()
{
    static const QStringList codes{
        QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("hi"), QStringLiteral("ja"), QStringLiteral("nl"),
        QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("sw"), QStringLiteral("zh")};
    return codes;
}

Catalog catalogFromJson(const QString& language, const QByteArray& json)
{
    Catalog catalog{language, {}, {}};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        catalog.problems.push_back({language, QStringLiteral("(file)"),
            QStringLiteral("is not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset)});
    } else if (!document.isObject()) {
        catalog.problems.push_back({language, QStringLiteral("(file)"), QStringLiteral("is not a JSON object")});
    } else {
        flatten(document.object(), QString(), catalog);
    }
    return catalog;
}

Catalog loadCatalog(const QString& language, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Catalog{language, {}, {{language, QStringLiteral("(file)"), QStringLiteral("cannot be read: ") + path}}};
    return catalogFromJson(language, file.readAll());
}

}  // namespace oravel::translations
