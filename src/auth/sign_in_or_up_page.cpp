/*
 * Swaps a sign-in and a sign-up form in the body of one page. Each form is handed a callback that
 * flips the page's flag and, one event-loop turn later, builds the other form from scratch.
 */
#include "auth/sign_in_or_up_page.h"

#include "auth/alt_auth_action.h"
#include "auth/email_field.h"
#include "auth/link_button.h"
#include "auth/signin.h"
#include "auth/signup.h"
#include "theme/style_roles.h"
#include "views/keyed_label.h"
#include "views/top_bar.h"

#include <QLineEdit>
#include <QTimer>

namespace oravel {

SignInOrUpPage::SignInOrUpPage(QWidget* parent)
    : PageScaffold(QStringLiteral("SignInOrUpPage"), parent)
{
    auto* title = new KeyedLabel(i18nKey("auth.signInOrUp"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title));
    showForm();
}

CredentialForm* SignInOrUpPage::form() const
{
    return form_;
}

void SignInOrUpPage::toggle()
{
    // Flipped at once while the form follows a turn later, so showsSignIn() can briefly run ahead
    // of form().
    showSignIn_ = !showSignIn_;
    // Not from inside the old form's own click handler.
    QTimer::singleShot(0, this, [this] {
        showForm();
        // Focus goes to the switching link of the new form, so a keyboard user can switch straight
        // back.
        if (form_)
            form_->altAction()->action()->setFocus(Qt::TabFocusReason);
    });
}

void SignInOrUpPage::showForm()
{
    auto toggleForm = [this] { toggle(); };
    CredentialForm* form = showSignIn_ ? static_cast<CredentialForm*>(new Signin(toggleForm))
                                       : static_cast<CredentialForm*>(new Signup(toggleForm));
    form_ = form;
    setBody(form);
    setFirstField(form->emailField()->edit());
}

}  // namespace oravel
