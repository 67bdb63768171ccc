#pragma once

class QWidget;

namespace oravel {

class OverlayLayer;

// Shows a modal dialog that a tap outside does not close, holding only a
// centred circular progress indicator. The caller closes it (finish()) when
// its work ends.
OverlayLayer* buildProgressIndicator(QWidget* context);

}  // namespace oravel
