/*
 * Stacks four centred labels, two of them filled from the failure, between equal stretches so that
 * the group sits in the middle of the window.
 */
#include "main/startup_failure_view.h"
#include "theme/style_roles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravel {

StartupFailureView::StartupFailureView(const StartupSequence::Failure& failure, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StartupFailureView"));
    auto* title = new QLabel(QStringLiteral("Oravel could not start"), this);
    setTextRole(title, TextRole::HeadlineMedium);
    // The step is a phrase without a full stop: "Connecting to the backend" is shown as
    // "Connecting to the backend failed."
    auto* step = new QLabel(failure.step + QStringLiteral(" failed."), this);
    step->setObjectName(QStringLiteral("failedStep"));
    auto* reason = new QLabel(failure.message, this);
    reason->setObjectName(QStringLiteral("failureReason"));
    reason->setWordWrap(true);
    // Makes the reason selectable, so it can be copied with the mouse.
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* hint = new QLabel(QStringLiteral("Close the window and start the app again; if it keeps failing, "
                                           "check the settings named above."), this);
    hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->addStretch();
    // The order in this list is the order from top to bottom.
    for (QLabel* label : {title, step, reason, hint}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
}

}  // namespace oravel
