#pragma once

#include "main/startup_sequence.h"

#include <QWidget>

namespace oravel {

// What the window shows when start-up stops: which step failed and why.
// Localization may not be ready, so its texts are fixed.
class StartupFailureView : public QWidget {
    Q_OBJECT
public:
    explicit StartupFailureView(const StartupSequence::Failure& failure, QWidget* parent = nullptr);
};

}  // namespace oravel
