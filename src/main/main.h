#pragma once

#include <qcoro/qcorotask.h>

class QMainWindow;

namespace oravel {

class PluginRegistry;

// The app's entry routine: runs start-up once and puts the root view (or,
// when a step fails, an explanation) into the runner's window.
QCoro::Task<> main(QMainWindow& window, PluginRegistry& registry);

}  // namespace oravel
