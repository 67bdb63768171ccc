#pragma once

#include "user_profiles/views/editable_field.h"

namespace oravel {

// The account's sign-in address in place on the profile page. A new address
// is sent to the account service, and the member goes on to verify it. When
// the service wants a fresh sign-in first, a dialog says so.
class EditableEmailAddress : public EditableField {
    Q_OBJECT
public:
    explicit EditableEmailAddress(QWidget* parent = nullptr);

    QCoro::Task<> finishEditing() override;

protected:
    void retranslate() override;

private:
    static std::optional<TextKey> problem(const QString& text);

    std::optional<QString> email_;
};

}  // namespace oravel
