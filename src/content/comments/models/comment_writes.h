#pragma once

#include "content/models/content.h"
#include "core/field_path.h"
#include "core/resource_path.h"
#include "core/value.h"

#include <QList>
#include <QPair>

#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

class NamedLogger;

// The steps responses and replies write alike: where their documents live,
// the sign-in check every operation starts with, and the status change of a
// collapse or a show-again.
class CommentWrites {
public:
    static core::ResourcePath responsesOf(const QString& postId);
    static core::ResourcePath response(const QString& postId, const QString& responseId);
    static core::ResourcePath repliesOf(const QString& postId, const QString& responseId);
    static core::ResourcePath reply(const QString& postId, const QString& responseId, const QString& replyId);

    // What an edit writes: exactly body and dateModified, as the record's
    // document form holds them.
    static QList<QPair<core::FieldPath, core::Value>> editChanges(const Content& comment);

    // Throws "Must be logged in" when nobody is signed in; with a logger it
    // first logs "User is null" at debug.
    static void requireSignIn(NamedLogger* logger);

    // Changes exactly status and statusContext. A failure is logged after
    // `failurePrefix` and not passed on: nobody acts on it.
    static QCoro::Task<> setStatus(core::ResourcePath document, QString status, QString statusContext,
                                   NamedLogger& logger, QString successLine, QString failurePrefix);
};

}  // namespace oravel
