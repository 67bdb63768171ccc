/*
 * Lays a page out as one column without margins, the bar unstretched and the body taking the rest,
 * and gives the focus to a chosen field once the page is visible.
 */
#include "views/page_scaffold.h"

#include "theme/style_roles.h"
#include "views/top_bar.h"

#include <QApplication>
#include <QVBoxLayout>

namespace oravel {

PageScaffold::PageScaffold(const QString& name, QWidget* parent)
    : QWidget(parent)
    , column_(new QVBoxLayout(this))
{
    setObjectName(name);
    setSurfaceRole(this, SurfaceRole::Page);
    setAttribute(Qt::WA_StyledBackground);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

TopBar* PageScaffold::topBar() const
{
    return topBar_;
}

void PageScaffold::setTopBar(TopBar* bar)
{
    delete topBar_.data();
    topBar_ = bar;
    if (bar)
        column_->insertWidget(0, bar, 0);
}

void PageScaffold::setFirstField(QWidget* field)
{
    firstField_ = field;
    // On a hidden page nothing happens yet: showEvent() moves the focus later.
    if (isVisible())
        focusFirstField();
}

void PageScaffold::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusFirstField();
}

void PageScaffold::focusFirstField()
{
    const QWidget* focused = QApplication::focusWidget();
    // isAncestorOf() is false for the page itself, so focus on the bare page still moves on to the
    // field.
    if (!firstField_ || (focused && isAncestorOf(focused)))
        return;
    firstField_->setFocus(Qt::OtherFocusReason);
}

void PageScaffold::setBody(QWidget* body)
{
    delete body_.data();
    body_ = body;
    if (body)
        column_->addWidget(body, 1);
}

}  // namespace oravel
