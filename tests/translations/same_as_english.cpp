/*
 * Finds translated texts that are still exactly the English ones, leaving out the exceptions
 * listed in a JSON allow-list. A load goes from file to JSON to one entry per key, and faults in
 * an entry are collected beside the entries instead of ending the load. The English catalog must
 * be loaded first, because entry keys are checked against it. untranslatedTexts() consults the
 * entries but not the collected faults, so a caller has to look at those itself.
 */
#include "same_as_english.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace oravel::translations {

namespace {

const QString listName = QStringLiteral("allow-list");

bool hasLetters(const QString& text)
{
    // Texts such as "{0} / {1}" hold nothing to translate and may equal English. A named argument
    // such as "{name}" does count as letters.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Reads one entry's languages; reports what is wrong through `problems`.
std::set<QString> languagesOf(const QString& key, const QJsonValue& value, std::vector<Problem>& problems)
{
    std::set<QString> languages;
    // The empty set stands for every language, which is how allows() reads it.
    if (value.isString() && value.toString() == QStringLiteral("*"))
        return languages;
    if (!value.isArray() || value.toArray().isEmpty()) {
        problems.push_back({listName, key, QStringLiteral("\"languages\" must be \"*\" or a non-empty list of codes")});
        return languages;
    }
    for (const QJsonValue& code : value.toArray()) {
        const QString language = code.toString();
        // "en" is one of the interface languages, so it needs its own test. A code that is not a
        // string becomes an empty text here and is reported the same way.
        if (language == QStringLiteral("en") || !interfaceLanguages().contains(language))
            problems.push_back({listName, key, QStringLiteral("names \"%1\", not a translated interface language").arg(language)});
        languages.insert(language);
    }
    return languages;
}

}  // namespace

bool SameAsEnglishAllowlist::allows(const QString& key, const QString& language) const
{
    const auto entry = entries.find(key);
    return entry != entries.end() && (entry->second.languages.empty() || entry->second.languages.count(language));
}

SameAsEnglishAllowlist allowlistFromJson(const QByteArray& json, const Catalog& english)
{
    SameAsEnglishAllowlist allowlist;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        allowlist.problems.push_back({listName, QStringLiteral("(file)"), QStringLiteral("is not a JSON object")});
        return allowlist;
    }
    const QJsonObject entries = document.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // A value that is not an object turns into an empty one, so it is reported both for its
        // missing reason and for its missing languages.
        const QJsonObject entry = it->toObject();
        const QString reason = entry.value(QStringLiteral("reason")).toString().trimmed();
        if (!english.has(it.key()))
            allowlist.problems.push_back({listName, it.key(), QStringLiteral("is not an English key")});
        if (reason.isEmpty())
            allowlist.problems.push_back({listName, it.key(), QStringLiteral("gives no reason")});
        allowlist.entries[it.key()] = {languagesOf(it.key(), entry.value(QStringLiteral("languages")), allowlist.problems), reason};
    }
    return allowlist;
}

SameAsEnglishAllowlist loadAllowlist(const QString& path, const Catalog& english)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SameAsEnglishAllowlist allowlist;
        allowlist.problems.push_back({listName, QStringLiteral("(file)"), QStringLiteral("cannot be read: ") + path});
        return allowlist;
    }
    return allowlistFromJson(file.readAll(), english);
}

std::vector<Problem> untranslatedTexts(const Catalog& english, const Catalog& translation,
    const SameAsEnglishAllowlist& allowlist)
{
    std::vector<Problem> problems;
    for (const auto& [key, text] : translation.texts) {
        const auto source = english.texts.find(key);
        // Keys unknown to English are passed over here; compareKeys() deals with them. The
        // comparison is exact, so a text that differs only in case or by a space counts as
        // translated.
        if (source == english.texts.end() || source->second != text || !hasLetters(text))
            continue;
        if (!allowlist.allows(key, translation.language))
            problems.push_back({translation.language, key,
                QStringLiteral("is the English text \"%1\"; translate it, or add a reviewed entry to "
                               "same-as-english-allowlist.json if it is right as it is").arg(text)});
    }
    return problems;
}

}  // namespace oravel::translations
