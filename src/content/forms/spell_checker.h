#pragma once

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

class Hunspell;

namespace oravel {

// The spelling of one language, from the system's hunspell dictionary for
// it (Debian's dictionary packages put them in /usr/share/hunspell). Words
// are checked once each; the answers are kept, so highlighting a text again
// after an edit costs only its new words. Without a dictionary for the
// language every word counts as correct.
class SpellChecker {
public:
    // The checker of an interface language code ("en", "pt-BR"), made once.
    static SpellChecker& forLanguage(const QString& language);
    // The folders searched for dictionaries, first match wins.
    static QStringList dictionaryDirs();
    // The dictionary file names tried for a language, best first ("en_US").
    static QStringList dictionaryNames(const QString& language);

    explicit SpellChecker(const QString& language);
    ~SpellChecker();

    bool hasDictionary() const { return hunspell_ != nullptr; }
    QString language() const { return language_; }
    bool isCorrect(const QString& word);
    QStringList suggestions(const QString& word, int limit = 5);

private:
    QString language_;
    std::unique_ptr<Hunspell> hunspell_;
    // The dictionary's own encoding (most are UTF-8, some ISO 8859-1).
    QStringEncoder encoder_;
    QStringDecoder decoder_;
    QHash<QString, bool> known_;
};

}  // namespace oravel
