#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

// The usernames collection: a name is held by the document named after it
// in lower case, so names differing only in letter case are one name.
class UsernameClaim {
public:
    // Whether no member holds the trimmed name. Read failures propagate.
    static QCoro::Task<bool> isFree(QString name);
    // Claims the trimmed name for the signed-in member and writes it, as
    // typed, into their profile, in one all-or-nothing commit that fails when
    // the name is held already. A display name, when given, is written into
    // the profile with it. Returns the name written.
    static QCoro::Task<QString> claim(QString name, QString displayName = QString());

    // The document id that holds a name.
    static QString documentId(const QString& name) { return name.trimmed().toLower(); }
};

}  // namespace oravel
