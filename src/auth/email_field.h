#pragma once

#include "auth/credential_field.h"

namespace oravel {

// The e-mail address field: "@" icon (or none), e-mail input hints, and the
// required and address checks.
class EmailField : public CredentialField {
    Q_OBJECT
public:
    explicit EmailField(bool withIcon = true, QWidget* parent = nullptr);
};

}  // namespace oravel
