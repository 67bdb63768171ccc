#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace oravel::translations {

// One finding of a translation check: which language, which key, what is wrong.
struct Problem {
    QString language;
    QString key;
    QString what;

    QString toString() const;
};

// Joins problems into one readable block for a test failure message.
QString describe(const std::vector<Problem>& problems);

// The interface languages, in the order of the language picker.
const QStringList& interfaceLanguages();

// The texts of one language file, flattened to dotted keys. A member named "_"
// holds the text of the object it sits in, so a key may also be the parent of
// other keys ("responses" and "responses.response").
struct Catalog {
    QString language;
    std::map<QString, QString> texts;
    std::vector<Problem> problems;  // the file could not be read cleanly

    bool has(const QString& key) const { return texts.count(key) != 0; }
};

inline const QString selfMember = QStringLiteral("_");

Catalog catalogFromJson(const QString& language, const QByteArray& json);
Catalog loadCatalog(const QString& language, const QString& path);

}  // namespace oravel::translations
