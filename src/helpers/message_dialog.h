#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravel {

class OverlayLayer;

// Shows a modal dialog that a tap outside does not close: the title
// `general.attention`, the message and one `buttons.ok` button that closes it.
// Completes when the dialog has closed.
QCoro::Task<> buildMessageDialog(QWidget* context, const QString& message);

// The same dialog, opened without waiting; for callers that track the overlay.
OverlayLayer* openMessageDialog(QWidget* context, const QString& message);

}  // namespace oravel
