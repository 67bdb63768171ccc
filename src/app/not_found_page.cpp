#include "app/not_found_page.h"

#include "app/navigator_key.h"
#include "app/router.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

NotFoundPage::NotFoundPage(QWidget* parent)
    : QWidget(parent)
{
    auto* headline = new QLabel(QStringLiteral("Page not found"), this);
    headline->setObjectName(QStringLiteral("headlineMedium"));
    headline->setProperty("textRole", QStringLiteral("headlineMedium"));
    headline->setAlignment(Qt::AlignCenter);

    auto* home = new QPushButton(QStringLiteral("Go to Home"), this);
    home->setProperty("buttonRole", QStringLiteral("raised"));
    connect(home, &QPushButton::clicked, this, [] { navigator().go(QStringLiteral("/")); });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(headline, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(home, 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace oravel
