#pragma once

#include "user_profiles/views/validated_field.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QStackedWidget;

namespace oravel {

class AdaptiveButton;
class CircularProgress;

// The edit/done cycle the profile's editors share: a read-only field with an
// edit button; in edit mode the field is editable and focused and the button
// becomes done (Enter does the same); while a change is saved an activity
// indicator stands in the button's place. Subclasses decide what done saves.
class EditableField : public QWidget {
    Q_OBJECT
public:
    bool isEditing() const { return editing_; }
    bool isUpdating() const { return updating_; }
    ValidatedField* field() const { return field_; }
    AdaptiveButton* editButton() const { return editButton_; }
    AdaptiveButton* doneButton() const { return doneButton_; }

    // What the buttons and Enter run.
    virtual void onEdit();
    virtual QCoro::Task<> finishEditing() = 0;

protected:
    EditableField(const QString& name, TextKey label, ValidatedField::Check check, QWidget* parent);

    void setEditing(bool editing);
    void setUpdating(bool updating);
    void changeEvent(QEvent* event) override;
    // Re-texts what depends on state as well as on the language.
    virtual void retranslate() {}

private:
    void nameButtons();
    void place();

    ValidatedField* field_;
    QStackedWidget* buttonSlot_;
    AdaptiveButton* editButton_;
    AdaptiveButton* doneButton_;
    CircularProgress* busy_;
    bool editing_ = false;
    bool updating_ = false;
};

}  // namespace oravel
