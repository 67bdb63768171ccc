/*
 * Puts an alert panel with one button on the overlay stack of the context; the button finishes the
 * layer, and the awaiting variant resumes on that layer's result.
 */
#include "helpers/message_dialog.h"

#include "helpers/alert_panel.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace oravel {

OverlayLayer* openMessageDialog(QWidget* context, const QString& message)
{
    auto* panel = new AlertPanel(QStringLiteral("messageDialog"), i18n("general.attention"), message);
    panel->textLabel()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* ok = panel->addButton(i18n("buttons.ok"), QStringLiteral("messageDialogOk"));

    OverlayLayer* layer = OverlayStack::of(context).showDialog(panel, false);
    // The layer is the connection's context object, so the lambda can't run once the layer has
    // been destroyed.
    QObject::connect(ok, &QPushButton::clicked, layer, [layer] { layer->finish(); });
    ok->setFocus();
    return layer;
}

QCoro::Task<> buildMessageDialog(QWidget* context, const QString& message)
{
    QPointer<OverlayLayer> layer = openMessageDialog(context, message);
    if (layer)
        co_await layer->result();
}

}  // namespace oravel
