/*
 * Sets up a CredentialField for an address by handing it the label, icon and check; filtering and
 * messages stay with the base.
 */
#include "auth/email_field.h"

#include "auth/models/credential_rules.h"

#include <QLineEdit>

namespace oravel {

// An empty icon name makes the base leave the icon out.
EmailField::EmailField(bool withIcon, QWidget* parent)
    : CredentialField(i18nKey("auth.emailAddress"), withIcon ? QStringLiteral("alternate_email") : QString(),
                      &CredentialRules::checkEmail, parent)
{
    setObjectName(QStringLiteral("emailField"));
    edit()->setObjectName(QStringLiteral("emailEdit"));
    edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
}

}  // namespace oravel
