/*
 * Shows a link pushed to the trailing side of its row and opens the reset page when it is clicked.
 */
#include "auth/forgot_password_link.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "auth/link_button.h"

#include <QHBoxLayout>

namespace oravel {

ForgotPasswordLink::ForgotPasswordLink(QWidget* parent)
    : QWidget(parent)
    , link_(new LinkButton(i18nKey("auth.forgotPassword?"), this))
{
    link_->setObjectName(QStringLiteral("forgotPasswordLink"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(link_);
    // address_ is called at the click, not before; when none was set, the page starts with an
    // empty address.
    connect(link_, &LinkButton::clicked, this, [this] { Navigator::push(Routes::forgotPassword(address_ ? address_() : QString())); });
}

}  // namespace oravel
