/*
 * Stacks a picture, a headline, a text, further details and a row of buttons in one column. The
 * constructor sets up the whole column; the other methods fill in or extend it.
 */
#include "helpers/alert_panel.h"
#include "theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

AlertPanel::AlertPanel(const QString& name, const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent)
    , picture_(new QLabel(this))
    , headline_(new QLabel(title, this))
    , text_(new QLabel(text, this))
    , column_(new QVBoxLayout(this))
    , buttons_(new QHBoxLayout)
{
    setObjectName(name);
    setAccessibleName(title);
    picture_->setObjectName(name + QStringLiteral("Picture"));
    // Hidden until setPicture() gets a pixmap that is not null; while hidden it takes no room in
    // the column.
    picture_->hide();
    headline_->setObjectName(name + QStringLiteral("Title"));
    setTextRole(headline_, TextRole::HeadlineSmall);
    headline_->setWordWrap(true);
    text_->setObjectName(name + QStringLiteral("Text"));
    text_->setWordWrap(true);
    // The stretch comes first, so buttons added later gather at the trailing edge in the order of
    // the calls.
    buttons_->addStretch();

    column_->setContentsMargins(24, 24, 16, 12);
    column_->setSpacing(16);
    column_->addWidget(picture_, 0, Qt::AlignLeading);
    column_->addWidget(headline_);
    column_->addWidget(text_);
    column_->addLayout(buttons_);
}

QPushButton* AlertPanel::addButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    setButtonRole(button, ButtonRole::Text);
    buttons_->addWidget(button);
    return button;
}

void AlertPanel::addDetail(QWidget* detail)
{
    detail->setParent(this);
    // With no details yet the column counts 4 items, so the first detail goes in at index 3 and
    // the next at 4.
    column_->insertWidget(column_->count() - 1, detail);  // the buttons stay last
}

void AlertPanel::setPicture(const QPixmap& picture)
{
    picture_->setPixmap(picture);
    picture_->setAccessibleName(QStringLiteral("Logo"));
    picture_->setVisible(!picture.isNull());
}

}  // namespace oravel
