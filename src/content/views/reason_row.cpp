/*
 * Lays out a checkbox and an information icon for one reason. The explanation goes to both, as a
 * tooltip and for assistive technology. A toggle is recorded in the row's own copy of the reason
 * and also edits the caller's selection list in place.
 */
#include "content/views/reason_row.h"

#include "theme/theme_tokens.h"
#include "views/icon_view.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace oravel {

ReasonRow::ReasonRow(const ModerationReason& reason, QStringList& selection, QWidget* parent)
    : QWidget(parent)
    , reason_(reason)
    , selection_(selection)
    , checkBox_(new QCheckBox(reason.label, this))
    , info_(new IconView(QStringLiteral("info"), &ThemeTokens::primary, 20, this))
{
    setObjectName(QStringLiteral("reason_") + reason.value);
    // reason_ is a copy, so clearing the flag leaves the caller's reason as it was.
    reason_.selected = false;
    checkBox_->setChecked(false);
    checkBox_->setAccessibleName(reason.label);
    // Keyboard readers reach the explanation through the checkbox.
    checkBox_->setAccessibleDescription(reason.explanation);
    checkBox_->setToolTip(reason.explanation);
    info_->setToolTip(reason.explanation);
    info_->setAccessibleName(reason.explanation);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(checkBox_, 1);
    row->addWidget(info_);
    // Connected last: nothing done while the row is built reaches toggle() or the selection.
    connect(checkBox_, &QCheckBox::toggled, this, &ReasonRow::toggle);
}

void ReasonRow::toggle(bool selected)
{
    reason_.selected = selected;
    if (selection_.contains(reason_.value))
        selection_.removeAll(reason_.value);
    else
        selection_.append(reason_.value);
}

}  // namespace oravel
