/*
 * Asks for the reasons to collapse a comment and hands them on as one text. open() builds the
 * dialog, puts it on the overlay stack and ties the two together: a button emits finished with its
 * result, the handler passes on the reasons if that result is a collapse, and then finishes the
 * layer with the same result. The dialog does not close itself.
 */
#include "content/comments/views/collapse_dialog.h"

#include "constants/reason_lists.h"
#include "content/views/reason_list.h"
#include "content/views/reason_row.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "views/overlay_stack.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

OverlayLayer* CollapseDialog::open(QWidget* context, TextKey title, std::function<void(const QString&)> confirm)
{
    auto* dialog = new CollapseDialog(title);
    OverlayLayer* layer = OverlayStack::of(context).showDialog(dialog, false);
    // The layer is the connection's context, so the handler goes when the layer does. The reasons
    // are read before finish(), while the dialog is still open; a cancel, or an empty confirm,
    // goes straight to finish().
    connect(dialog, &CollapseDialog::finished, layer, [layer, dialog, confirm = std::move(confirm)](const QString& result) {
        if (result == collapsed && confirm)
            confirm(dialog->reasonsText());
        layer->finish(result);
    });
    // Escape cancels; the keyboard starts on the first reason.
    layer->setSafeButton(dialog->cancelButton());
    // first() must not be called on an empty list, so without rows no focus is set here.
    if (!dialog->rows().isEmpty())
        dialog->rows().first()->checkBox()->setFocus();
    return layer;
}

CollapseDialog::CollapseDialog(TextKey title, QWidget* parent)
    : QWidget(parent)
    , cancel_(new QPushButton(i18n("buttons.cancel")))
    , collapse_(new QPushButton(i18n("buttons.collapse")))
{
    setObjectName(QStringLiteral("collapseDialog"));
    // The dialog is read by its title.
    setAccessibleName(i18n(title));
    auto* heading = new QLabel(i18n(title));
    heading->setObjectName(QStringLiteral("collapseDialogTitle"));
    setTextRole(heading, TextRole::HeadlineSmall);
    heading->setWordWrap(true);
    const QList<CollapseReason>& reasons = ReasonLists::collapse();
    auto* list = new ReasonList(i18n("general.collapseDueTo:"), {reasons.begin(), reasons.end()}, selection_);
    list->introduction()->setObjectName(QStringLiteral("collapseDialogText"));
    rows_ = list->rows();

    cancel_->setObjectName(QStringLiteral("collapseDialogCancel"));
    collapse_->setObjectName(QStringLiteral("collapseDialogCollapse"));
    setButtonRole(cancel_, ButtonRole::Text);
    setButtonRole(collapse_, ButtonRole::Text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(collapse_);

    // The buttons were made without a parent. This layout sits on the dialog and makes them its
    // children, so they are deleted with it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addWidget(list, 1);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] { emit finished(cancelled); });
    connect(collapse_, &QPushButton::clicked, this, [this] { emit finished(collapsed); });
}

}  // namespace oravel
