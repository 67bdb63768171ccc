#include "helpers/message_dialog.h"

#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

OverlayLayer* openMessageDialog(QWidget* context, const QString& message)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("messageDialog"));
    auto* title = new QLabel(i18n("general.attention"), panel);
    title->setObjectName(QStringLiteral("messageDialogTitle"));
    title->setProperty("textRole", QStringLiteral("headlineSmall"));
    title->setWordWrap(true);
    auto* text = new QLabel(message, panel);
    text->setObjectName(QStringLiteral("messageDialogText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ok = new QPushButton(i18n("buttons.ok"), panel);
    ok->setObjectName(QStringLiteral("messageDialogOk"));
    ok->setProperty("buttonRole", QStringLiteral("text"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);

    OverlayLayer* layer = OverlayStack::of(context).showDialog(panel, false);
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
