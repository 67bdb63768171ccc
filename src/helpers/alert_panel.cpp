#include "helpers/alert_panel.h"
#include "theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

AlertPanel::AlertPanel(const QString& name, const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(new QLabel(text, this))
    , buttons_(new QHBoxLayout)
{
    setObjectName(name);
    auto* headline = new QLabel(title, this);
    headline->setObjectName(name + QStringLiteral("Title"));
    setTextRole(headline, TextRole::HeadlineSmall);
    headline->setWordWrap(true);
    text_->setObjectName(name + QStringLiteral("Text"));
    text_->setWordWrap(true);
    buttons_->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(headline);
    layout->addWidget(text_);
    layout->addLayout(buttons_);
}

QPushButton* AlertPanel::addButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    setButtonRole(button, ButtonRole::Text);
    buttons_->addWidget(button);
    return button;
}

}  // namespace oravel
