#pragma once

#include "constants/moderation_reason.h"

#include <QWidget>

class QCheckBox;

namespace oravel {

class IconView;

// One reason in a reason dialog: a checkbox with the reason's title and an
// information icon whose tooltip explains it. Ticking adds the reason's value
// to the dialog's selection, unticking removes it, so the selection always
// holds exactly the ticked values. Rows start unticked.
class ReasonRow : public QWidget {
    Q_OBJECT
public:
    // `selection` belongs to the dialog and outlives the row.
    ReasonRow(const ModerationReason& reason, QStringList& selection, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return checkBox_; }
    IconView* info() const { return info_; }
    const ModerationReason& reason() const { return reason_; }

private:
    void toggle(bool selected);

    ModerationReason reason_;
    QStringList& selection_;
    QCheckBox* checkBox_;
    IconView* info_;
};

}  // namespace oravel
