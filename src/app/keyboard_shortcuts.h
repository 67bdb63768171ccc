#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace oravel {

// The keys a desktop user reaches for, in one table: the widgets that answer
// them take their sequences from here, and the About box lists them.
class KeyboardShortcuts {
public:
    struct Entry {
        QList<QKeySequence> keys;
        const char* descriptionKey;  // translation key of what it does
    };

    static QList<QKeySequence> nextPost() { return {QKeySequence(Qt::Key_J)}; }
    static QList<QKeySequence> previousPost() { return {QKeySequence(Qt::Key_K)}; }
    static QList<QKeySequence> openPost() { return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_O)}; }
    static QList<QKeySequence> newStory() { return {QKeySequence(Qt::CTRL | Qt::Key_N)}; }
    static QList<QKeySequence> reply() { return {QKeySequence(Qt::Key_R)}; }
    static QList<QKeySequence> send() { return {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}; }

    static QList<Entry> all();
    // One line per entry, "keys  what it does", in the interface language.
    static QString listing();
};

}  // namespace oravel
