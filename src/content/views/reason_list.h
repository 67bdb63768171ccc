#pragma once

#include "constants/moderation_reason.h"

#include <QList>
#include <QScrollArea>

class QLabel;

namespace oravel {

class ReasonRow;

// The body of a reason dialog: an introduction ("Report due to:") above one
// row per reason. Ticked values gather in `selection`, which belongs to the
// dialog and outlives the list. Long translations scroll instead of pushing
// the dialog's buttons off screen.
class ReasonList : public QScrollArea {
    Q_OBJECT
public:
    ReasonList(const QString& introduction, const QList<ModerationReason>& reasons, QStringList& selection,
               QWidget* parent = nullptr);

    QLabel* introduction() const { return introduction_; }
    const QList<ReasonRow*>& rows() const { return rows_; }

private:
    QLabel* introduction_;
    QList<ReasonRow*> rows_;
};

}  // namespace oravel
