#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

// Files a bug report through the createGitHubIssue server function, which
// keeps it and passes it on to the issue tracker. A failure reaches the
// caller unchanged; nothing is retried.
QCoro::Task<> callCreateGitHubIssue(QString title, QString description);

}  // namespace oravel
