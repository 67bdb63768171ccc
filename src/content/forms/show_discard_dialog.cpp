#include "content/forms/show_discard_dialog.h"

#include "app/navigator.h"
#include "helpers/alert_panel.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace oravel {

namespace {

// The top-most screen is the top overlay of the dialog's window, or with
// none left there the router's top page (as the router's own pop would
// choose; a window of its own has no router).
void closeTopMost(const QPointer<OverlayStack>& overlays)
{
    if (overlays && overlays->closeTop(discard_dialog::yes))
        return;
    Navigator::pop(discard_dialog::yes);
}

}  // namespace

OverlayLayer* showDiscardDialog(QWidget* context, std::function<void()> confirm)
{
    auto* panel = new AlertPanel(discard_dialog::name, i18n("content.discardDraft?"), QString());
    panel->textLabel()->hide();
    QPushButton* no = panel->addButton(i18n("buttons.no"), discard_dialog::name + QStringLiteral("No"));
    QPushButton* yes = panel->addButton(i18n("buttons.yes"), discard_dialog::name + QStringLiteral("Yes"));
    OverlayStack& stack = OverlayStack::of(context);
    OverlayLayer* layer = stack.showDialog(panel, true);
    QPointer<OverlayStack> overlays(&stack);
    QObject::connect(no, &QPushButton::clicked, layer, [layer] { layer->finish(discard_dialog::no); });
    QObject::connect(yes, &QPushButton::clicked, layer, [overlays, confirm = std::move(confirm)] {
        // The confirm action may close the dialog (and so this button) itself.
        if (confirm)
            confirm();
        closeTopMost(overlays);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    layer->setSafeButton(no);
    return layer;
}

}  // namespace oravel
