/*
 * Builds a credential field whose text stays masked until a checkable button beside it is pressed.
 * The echo mode of the line edit is the one record of whether the text shows; the button's checked
 * state, icon and wording are brought into line with it. A press and a call to setTextVisible()
 * take the same path, while theme and language changes touch only the button.
 */
#include "auth/password_field.h"

#include "auth/models/credential_rules.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "theme/style_roles.h"
#include "views/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace oravel {

PasswordField::PasswordField(QWidget* parent)
    : CredentialField(i18nKey("auth.password"), QStringLiteral("vpn_key"), &CredentialRules::checkPassword, parent)
    , toggle_(new QToolButton(this))
{
    setObjectName(QStringLiteral("passwordField"));
    edit()->setObjectName(QStringLiteral("passwordEdit"));
    edit()->setEchoMode(QLineEdit::Password);
    edit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                | Qt::ImhNoAutoUppercase | Qt::ImhPreferLatin);
    toggle_->setObjectName(QStringLiteral("passwordVisibilityToggle"));
    toggle_->setCheckable(true);
    toggle_->setFocusPolicy(Qt::StrongFocus);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->setIconSize(QSize(24, 24));
    setButtonRole(toggle_, ButtonRole::Icon);
    row()->addWidget(toggle_);
    // toggled fires for a press and for setChecked() alike, so both end in setTextVisible().
    connect(toggle_, &QToolButton::toggled, this, &PasswordField::setTextVisible);
    connect(edit(), &QLineEdit::returnPressed, this, &PasswordField::finished);
    connect(&Theme::instance(), &Theme::changed, this, &PasswordField::retextToggle);
    // Comes after setEchoMode(), from which icon and wording are derived: the masked start gives
    // the eye and "auth.showPassword".
    retextToggle();
}

bool PasswordField::isTextVisible() const
{
    return edit()->echoMode() == QLineEdit::Normal;
}

void PasswordField::setTextVisible(bool visible)
{
    edit()->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    // On a call from code, setChecked() emits toggled and enters this method a second time; the
    // states agree by then, so the second pass does not go deeper.
    if (toggle_->isChecked() != visible)
        toggle_->setChecked(visible);
    retextToggle();
}

void PasswordField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retextToggle();
    CredentialField::changeEvent(event);
}

void PasswordField::retextToggle()
{
    // The icon shows what a press does: reveal (eye) or hide (struck eye).
    const bool visible = isTextVisible();
    toggle_->setIcon(Icons::icon(visible ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                 Theme::tokens().onSurface));
    const QString name = i18n(visible ? "auth.hidePassword" : "auth.showPassword");
    toggle_->setAccessibleName(name);
    toggle_->setToolTip(name);
}

}  // namespace oravel
