#pragma once

#include "user_profiles/views/editable_field.h"

namespace oravel {

// The account's password in place on the profile page: shown as a
// placeholder, changed through the account service. The text is never
// logged.
class EditablePassword : public EditableField {
    Q_OBJECT
public:
    static inline const QString placeholder = QStringLiteral("********");

    explicit EditablePassword(QWidget* parent = nullptr);

    void onEdit() override;
    QCoro::Task<> finishEditing() override;

    // The check of the text as it will be saved (trimmed); none when it passes.
    static std::optional<TextKey> problem(const QString& text);
};

}  // namespace oravel
