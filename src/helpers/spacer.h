#pragma once

class QWidget;

namespace oravel {

// An empty vertical gap of the given height, for form and page layouts.
QWidget* spacer(int height, QWidget* parent = nullptr);

}  // namespace oravel
