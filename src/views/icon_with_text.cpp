#include "views/icon_with_text.h"

#include "theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravel {

IconWithText::IconWithText(QWidget* icon, const QString& text, QWidget* parent)
    : QWidget(parent)
    , icon_(icon)
    , label_(new QLabel(text, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    icon_->setParent(this);
    layout->addWidget(icon_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 1, Qt::AlignVCenter);
    label_->setWordWrap(true);
    connect(&Theme::instance(), &Theme::changed, this, &IconWithText::recolor);
    recolor();
}

QString IconWithText::text() const
{
    return label_->text();
}

void IconWithText::setText(const QString& text)
{
    label_->setText(text);
}

void IconWithText::recolor()
{
    label_->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(Theme::tokens().primary.name()));
}

}  // namespace oravel
