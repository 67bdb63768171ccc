#include "content/posts/views/report_reasons_dialog.h"

#include "constants/reason_lists.h"
#include "content/posts/models/post_counters.h"
#include "content/views/reason_row.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "views/overlay_stack.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravel {

OverlayLayer* ReportReasonsDialog::open(QWidget* context, const QString& postId)
{
    auto* dialog = new ReportReasonsDialog(postId);
    OverlayLayer* layer = OverlayStack::of(context).showDialog(dialog, true);
    connect(dialog, &ReportReasonsDialog::finished, layer, [layer](const QString& result) { layer->finish(result); });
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
    auto* title = new QLabel(i18n("posts.reportPost?"));
    title->setObjectName(QStringLiteral("reportReasonsDialogTitle"));
    setTextRole(title, TextRole::HeadlineSmall);
    title->setWordWrap(true);
    auto* dueTo = new QLabel(i18n("general.reportDueTo:"));
    dueTo->setObjectName(QStringLiteral("reportReasonsDialogText"));
    dueTo->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    dueTo->setWordWrap(true);

    auto* reasons = new QWidget;
    auto* reasonColumn = new QVBoxLayout(reasons);
    reasonColumn->setContentsMargins(0, 0, 0, 0);
    reasonColumn->addWidget(dueTo);
    for (const ReportReason& reason : ReasonLists::report()) {
        auto* row = new ReasonRow(reason, selection_);
        rows_.append(row);
        reasonColumn->addWidget(row);
    }
    // Long translations scroll instead of pushing the buttons off screen.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(reasons);

    cancel_->setObjectName(QStringLiteral("reportReasonsDialogCancel"));
    report_->setObjectName(QStringLiteral("reportReasonsDialogReport"));
    setButtonRole(cancel_, ButtonRole::Text);
    setButtonRole(report_, ButtonRole::Text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(report_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(title);
    column->addWidget(scroll, 1);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] { emit finished(cancelled); });
    connect(report_, &QPushButton::clicked, this, [this] {
        PostCounters::countReport(postId_);
        selection_.clear();
        emit finished(reported);
    });
}

}  // namespace oravel
