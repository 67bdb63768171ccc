/*
 * Builds a fixed-size panel around a spinner and shows it as a dialog on the context's overlay
 * stack.
 */
#include "helpers/progress_dialog.h"

#include "views/circular_progress.h"
#include "views/overlay_stack.h"

#include <QVBoxLayout>

namespace oravel {

OverlayLayer* buildProgressIndicator(QWidget* context)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("progressDialog"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->addWidget(new CircularProgress(48, panel), 0, Qt::AlignCenter);
    // 104 less the two margins of 28 leaves 48, the size given to the indicator.
    panel->setFixedSize(104, 104);
    return OverlayStack::of(context).showDialog(panel, false);
}

}  // namespace oravel
