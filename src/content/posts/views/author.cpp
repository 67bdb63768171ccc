/*
 * Shows a member's name above the username and opens the profile on a left-button release inside
 * the block, on Space, Return or Enter, or through activate(). All of these end in openProfile(),
 * which builds the route from the stored snippet.
 */
#include "content/posts/views/author.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "views/accessible_role.h"
#include "views/clickable.h"
#include "theme/style_roles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravel {

Author::Author(const UserProfileSnippet& author, QWidget* parent)
    : QWidget(parent)
    , author_(author)
    , displayName_(new Clickable(author.displayName, this))
    , username_(new QLabel(QStringLiteral("@") + author.username, this))
{
    setObjectName(QStringLiteral("Author"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the block, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Read as a link to the member's profile, named by the member.
    AccessibleRole::set(this, QAccessible::Link);
    setAccessibleName(author.displayName);
    // Names are shown literally: with automatic format detection, a name such as "<b>Al</b>" would
    // be drawn as markup.
    displayName_->setTextFormat(Qt::PlainText);
    username_->setTextFormat(Qt::PlainText);
    setTextRole(username_, TextRole::LabelSmall);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(displayName_);
    column->addWidget(username_);
}

void Author::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openProfile();
}

void Author::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openProfile();
        return;
    }
    // Other keys go to the base class, which ignores them so that a parent can handle them.
    QWidget::keyPressEvent(event);
}

void Author::openProfile()
{
    // The profile page's result is of no use here; the push runs on by itself.
    Navigator::push(Routes::profile(author_));
}

}  // namespace oravel
