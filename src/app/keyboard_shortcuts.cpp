/*
 * Builds the shortcut table from the key lists declared in the header, and renders it as text with
 * one line per entry.
 */
#include "app/keyboard_shortcuts.h"

#include "app/navigator.h"
#include "platform/l10n/localization.h"

namespace oravel {

// Return and O are picked from openPost() by position, so reordering that list changes what is
// shown here.
QList<KeyboardShortcuts::Entry> KeyboardShortcuts::all()
{
    // Enter and the keypad's Enter read the same; list one of them.
    return {
        {nextPost() + previousPost(), "shortcuts.nextPrevious"},
        {{openPost()[0], openPost()[2]}, "shortcuts.open"},
        {Navigator::backShortcuts() << QKeySequence(Qt::Key_Escape), "shortcuts.back"},
        {newStory(), "shortcuts.newStory"},
        {reply(), "shortcuts.reply"},
        {{send()[0]}, "shortcuts.send"},
    };
}

QString KeyboardShortcuts::listing()
{
    QStringList lines;
    for (const Entry& entry : all()) {
        QStringList keys;
        for (const QKeySequence& key : entry.keys) {
            const QString text = key.toString(QKeySequence::NativeText);
            // Sequences that read alike in native text are listed once, and one with no text is
            // dropped.
            if (!text.isEmpty() && !keys.contains(text))
                keys << text;
        }
        lines << keys.join(QStringLiteral(" / ")) + QStringLiteral(" \u2014 ") + i18n(entry.descriptionKey);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace oravel
