#include "app/not_found_page.h"

#include "app/navigator_key.h"
#include "app/router.h"
#include "theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

NotFoundPage::NotFoundPage(QWidget* parent)
    : QWidget(parent)
{
    auto* headline = new QLabel(QStringLiteral("Page not found"), this);
    headline->setObjectName(QStringLiteral("headlineMedium"));
    setTextRole(headline, TextRole::HeadlineMedium);
    headline->setAlignment(Qt::AlignCenter);

    auto* home = new QPushButton(QStringLiteral("Go to Home"), this);
    setButtonRole(home, ButtonRole::Raised);
    connect(home, &QPushButton::clicked, this, [] { navigator().go(QStringLiteral("/")); });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(headline, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(home, 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace oravel
