#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class StartupSteps;

// Runs the thirteen steps of start-up once, in order, each waited step
// finished before the next begins, with the start-up log lines on the "Main"
// logger. The first step that fails stops the sequence.
class StartupSequence {
public:
    struct Failure {
        QString step;     // what was being done, for the user
        QString message;  // why it failed
    };

    static QCoro::Task<std::optional<Failure>> run(StartupSteps& steps);
};

}  // namespace oravel
