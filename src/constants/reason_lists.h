#pragma once

#include "constants/moderation_reason.h"

#include <QList>

namespace oravel {

// The two fixed reason lists, each made once on first use with its titles
// and explanations in the interface language of that moment; a later change
// of language leaves them as they are until the app starts again. Every
// dialog of a kind shares its list.
class ReasonLists {
public:
    static const QList<ReportReason>& report();
    static const QList<CollapseReason>& collapse();

    // The values in order, without translating anything.
    static QStringList reportValues();
    static QStringList collapseValues();

    // The next use makes the lists afresh, as a new run of the app would.
    static void forget();
};

}  // namespace oravel
