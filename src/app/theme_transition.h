#pragma once

#include <functional>

class QWidget;

namespace oravel {

// Cross-fades a widget from its current look to the look after `apply` has
// run, linearly over the given time; the widgets underneath keep their state.
class ThemeTransition {
public:
    static constexpr int defaultDurationMs = 200;
    static void run(QWidget* root, const std::function<void()>& apply, int durationMs = defaultDurationMs);
};

}  // namespace oravel
