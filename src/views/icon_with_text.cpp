/*
 * Lays out a given icon widget beside a wrapping label, both centred vertically, and forwards the
 * text to the label.
 */
#include "views/icon_with_text.h"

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
    // The icon now belongs to this widget and is deleted with it; the caller must not delete it
    // separately while keeping this widget in use.
    icon_->setParent(this);
    layout->addWidget(icon_, 0, Qt::AlignVCenter);
    // The label takes all remaining width, which its word wrap then works with.
    layout->addWidget(label_, 1, Qt::AlignVCenter);
    label_->setWordWrap(true);
    // Its colour and size come from the app's style sheet.
    label_->setObjectName(QStringLiteral("iconWithTextLabel"));
}

QString IconWithText::text() const
{
    return label_->text();
}

void IconWithText::setText(const QString& text)
{
    label_->setText(text);
}

}  // namespace oravel
