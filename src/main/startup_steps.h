#pragma once

#include <qcoro/qcorotask.h>

namespace oravel {

// The work behind each step of start-up. StartupSequence decides the order,
// the log lines and what a failure stops; an implementation of this class
// does the work. Any step may throw; a thrown step stops start-up.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    virtual QCoro::Task<> readEnvironmentFile() = 0;          // 2
    virtual void prepareUi() = 0;                             // 3
    virtual QCoro::Task<> initializeLocalization() = 0;       // 4
    virtual void restrictLocalizationLog() = 0;               // 5
    virtual QCoro::Task<> connectBackend() = 0;               // 7
    virtual QCoro::Task<> activateAppCheck() = 0;             // 8
    virtual void registerEmailSignIn() = 0;                   // 9
    virtual QCoro::Task<> loadUserProfilePreferences() = 0;   // 11
    virtual QCoro::Task<> loadMapPreferences() = 0;           // 12
    virtual void showRootView() = 0;                          // 13
};

}  // namespace oravel
