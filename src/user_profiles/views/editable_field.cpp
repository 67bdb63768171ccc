/*
 * Runs the shared cycle of reading, editing and saving for a single field. Two flags hold the
 * state, and place() derives the field's behaviour and the visible button from them, so each
 * change of a flag goes through a setter that calls it. Subclasses supply finishEditing(), started
 * by the done button or by Enter, and must switch both flags back themselves.
 */
#include "user_profiles/views/editable_field.h"

#include "helpers/fire_and_forget.h"
#include "platform/l10n/localization.h"
#include "theme/theme_tokens.h"
#include "views/adaptive_button.h"
#include "views/circular_progress.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>

namespace oravel {

namespace {

constexpr int slotHeight = 34;
constexpr int busyDiameter = 24;

}  // namespace

EditableField::EditableField(const QString& name, TextKey label, ValidatedField::Check check, QWidget* parent)
    : QWidget(parent)
    , field_(new ValidatedField(label, std::move(check), QString(), this))
    , buttonSlot_(new QStackedWidget(this))
    , editButton_(new AdaptiveButton(QStringLiteral("edit"), QStringLiteral("edit"), i18n("buttons.edit"),
                                     [this] { onEdit(); }))
    , doneButton_(new AdaptiveButton(QStringLiteral("check"), QStringLiteral("check"), i18n("buttons.done"),
                                     [this] { fireAndForget(this, finishEditing()); }))
    , busy_(new CircularProgress(busyDiameter))
{
    setObjectName(name);
    field_->setObjectName(name + QStringLiteral("Field"));
    editButton_->setObjectName(name + QStringLiteral("Edit"));
    doneButton_->setObjectName(name + QStringLiteral("Done"));
    nameButtons();
    busy_->setValue(-1);
    buttonSlot_->addWidget(editButton_);
    buttonSlot_->addWidget(doneButton_);
    buttonSlot_->addWidget(busy_);
    buttonSlot_->setMinimumHeight(slotHeight);
    buttonSlot_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::sm);
    row->addWidget(field_, 1);
    row->addWidget(buttonSlot_, 0, Qt::AlignBottom);
    // Enter is ignored outside edit mode and during a save, so it cannot start a second save while
    // one is running.
    connect(field_, &ValidatedField::submitted, this, [this] {
        if (editing_ && !updating_)
            fireAndForget(this, finishEditing());
    });
    place();
}

void EditableField::onEdit()
{
    setEditing(true);
}

void EditableField::setEditing(bool editing)
{
    editing_ = editing;
    place();
    // Focus comes after place(), which has by then made the field editable and given it the strong
    // focus policy.
    if (editing_)
        field_->edit()->setFocus();
}

void EditableField::setUpdating(bool updating)
{
    updating_ = updating;
    place();
}

// Brings the widgets in line with the flags. Updating wins over editing: during a save both are
// usually set, and the indicator is shown.
void EditableField::place()
{
    field_->setReadOnly(!editing_);
    // Outside edit mode the Tab key skips the field, but a click still focuses it.
    field_->edit()->setFocusPolicy(editing_ ? Qt::StrongFocus : Qt::ClickFocus);
    QWidget* shown = updating_ ? static_cast<QWidget*>(busy_) : editing_ ? doneButton_ : editButton_;
    buttonSlot_->setCurrentWidget(shown);
    // The slot takes the wider button's width, so the field keeps its size when they swap: hints
    // of 60 and 72 give 72.
    buttonSlot_->setFixedWidth(qMax(editButton_->sizeHint().width(), doneButton_->sizeHint().width()));
}

// Each field's buttons say which field they are for: a profile has three.
void EditableField::nameButtons()
{
    const QString field = field_->edit()->accessibleName();
    editButton_->setAccessibleName(editButton_->text() + QStringLiteral(": ") + field);
    doneButton_->setAccessibleName(doneButton_->text() + QStringLiteral(": ") + field);
}

// The order matters: the accessible names are built from the new button texts, and place() comes
// last because those texts change the slot's width.
void EditableField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        editButton_->setText(i18n("buttons.edit"));
        doneButton_->setText(i18n("buttons.done"));
        nameButtons();
        retranslate();
        place();
    }
    QWidget::changeEvent(event);
}

}  // namespace oravel
