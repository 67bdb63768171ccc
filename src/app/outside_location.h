#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oravel {

class Router;

// A place in the app named from outside it: a path on the command line
// ("/post/abc") or an "oravel:" link ("oravel://post/abc", "oravel:/post/abc").
// Only the entry points for outside navigation are taken: a post by its id,
// the side drawer and the two post forms. A location asked for before the
// app's router exists waits for it.
class OutsideLocation {
public:
    static inline const QString scheme = QStringLiteral("oravel");

    // The app's path for a command-line argument or link; none for anything else.
    static std::optional<QString> parse(const QString& argument);
    // The first argument after the program's name that is no option; empty
    // when there is none, none when it names no entry point.
    static std::optional<QString> fromArguments(const QStringList& arguments);

    // Opens the location on top of the reader's pages, now or once the
    // app's router is attached.
    static void request(const QString& location);
    // Opens a location that was waiting; the app calls it once its router is attached.
    static void openPending(Router& router);
};

}  // namespace oravel
