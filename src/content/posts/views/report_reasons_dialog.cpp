/*
 * Asks a reader for the reasons of a report and tells the opener how it ended. The static open
 * puts the dialog on the overlay stack and turns its finished signal into the layer's result,
 * which the caller awaits. The dialog does not close its layer itself; it emits cancelled or
 * reported and leaves the rest to that connection.
 */
#include "content/posts/views/report_reasons_dialog.h"

#include "constants/reason_lists.h"
#include "content/posts/models/post_counters.h"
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

OverlayLayer* ReportReasonsDialog::open(QWidget* context, const QString& postId)
{
    auto* dialog = new ReportReasonsDialog(postId);
    // Here true lets a tap outside close the dialog; the caller then does not get `reported` and
    // shows no thank-you.
    OverlayLayer* layer = OverlayStack::of(context).showDialog(dialog, true);
    connect(dialog, &ReportReasonsDialog::finished, layer, [layer](const QString& result) { layer->finish(result); });
    // first() requires a non-empty list, so the focus is set only when there are reasons to tick.
    if (!dialog->rows().isEmpty())
        dialog->rows().first()->checkBox()->setFocus();
    return layer;
}

ReportReasonsDialog::ReportReasonsDialog(QString postId, QWidget* parent)
    : QWidget(parent)
    , postId_(std::move(postId))
    , cancel_(new QPushButton(i18n("buttons.cancel")))
    , report_(new QPushButton(i18n("buttons.report")))
{
    setObjectName(QStringLiteral("reportReasonsDialog"));
    // The dialog is read by its title.
    setAccessibleName(i18n("posts.reportPost?"));
    auto* title = new QLabel(i18n("posts.reportPost?"));
    title->setObjectName(QStringLiteral("reportReasonsDialogTitle"));
    setTextRole(title, TextRole::HeadlineSmall);
    title->setWordWrap(true);
    const QList<ReportReason>& reasons = ReasonLists::report();
    auto* list = new ReasonList(i18n("general.reportDueTo:"), {reasons.begin(), reasons.end()}, selection_);
    list->introduction()->setObjectName(QStringLiteral("reportReasonsDialogText"));
    rows_ = list->rows();

    cancel_->setObjectName(QStringLiteral("reportReasonsDialogCancel"));
    report_->setObjectName(QStringLiteral("reportReasonsDialogReport"));
    setButtonRole(cancel_, ButtonRole::Text);
    setButtonRole(report_, ButtonRole::Text);
    auto* buttons = new QHBoxLayout;
    // Pushes both buttons to the end of the row.
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(report_);

    // The title and the buttons were created without a parent; adding them to this widget's layout
    // makes the dialog their owner.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(title);
    // The list alone stretches, so extra height goes to the reasons.
    column->addWidget(list, 1);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] { emit finished(cancelled); });
    connect(report_, &QPushButton::clicked, this, [this] {
        // The order matters: ReportButton shows its thank-you once finished delivers `reported`,
        // so the report is handed to the counter before that signal.
        PostCounters::countReport(postId_);
        selection_.clear();
        emit finished(reported);
    });
}

}  // namespace oravel
