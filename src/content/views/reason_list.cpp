/*
 * Builds the introduction and the rows into one content widget, which the scroll area then owns;
 * all rows edit the same selection list.
 */
#include "content/views/reason_list.h"

#include "content/views/reason_row.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravel {

ReasonList::ReasonList(const QString& introduction, const QList<ModerationReason>& reasons, QStringList& selection,
                       QWidget* parent)
    : QScrollArea(parent)
    , introduction_(new QLabel(introduction))
{
    introduction_->setWordWrap(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(introduction_);
    for (const ModerationReason& reason : reasons) {
        auto* row = new ReasonRow(reason, selection);
        rows_.append(row);
        column->addWidget(row);
    }
    setFrameShape(QFrame::NoFrame);
    // The content follows the view's width, so the introduction wraps to it instead of keeping a
    // width of its own.
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setWidget(content);
}

}  // namespace oravel
