/*
 * Builds the fallback page: a top bar with a back control above a centred headline and a button
 * that goes home.
 */
#include "app/not_found_page.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "views/logo_type.h"
#include "views/top_bar.h"
#include "theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

NotFoundPage::NotFoundPage(QWidget* parent)
    : PageScaffold(QStringLiteral("NotFoundPage"), parent)
{
    // Back returns to the pages the reader had, as they were.
    setTopBar(new TopBar(new LogoType, TopBar::DefaultLeading::Back));

    auto* body = new QWidget;
    auto* headline = new QLabel(QStringLiteral("Page not found"), body);
    home_ = new QPushButton(QStringLiteral("Go to Home"), body);
    headline->setObjectName(QStringLiteral("headlineMedium"));
    setTextRole(headline, TextRole::HeadlineMedium);
    headline->setAlignment(Qt::AlignCenter);

    home_->setObjectName(QStringLiteral("goToHome"));
    setButtonRole(home_, ButtonRole::Raised);
    // The accessible name is copied from the text once, so a later change of text must set both.
    home_->setAccessibleName(home_->text());
    // Goes through Navigator, so with no router attached a click has no effect.
    connect(home_, &QPushButton::clicked, this, [] { Navigator::go(Routes::home()); });

    auto* layout = new QVBoxLayout(body);
    // Equal stretches above and below keep the headline and button vertically centred at any
    // height.
    layout->addStretch();
    layout->addWidget(headline, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(home_, 0, Qt::AlignHCenter);
    layout->addStretch();
    setBody(body);
}

}  // namespace oravel
