#pragma once

#include "user_profiles/models/user_profile.h"
#include "user_profiles/views/editable_field.h"

namespace oravel {

// The display name in place on the profile page: saved to the profile
// document and at once to the locally kept profile (the page's document
// watch brings the copy back in line should the write fail).
class EditableDisplayName : public EditableField {
    Q_OBJECT
public:
    explicit EditableDisplayName(const UserProfile& profile, QWidget* parent = nullptr);

    // A new state of the profile; the text the member is editing is kept.
    void setProfile(const UserProfile& profile);
    QCoro::Task<> finishEditing() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();

    QString profileId_;
    QString displayName_;
};

}  // namespace oravel
