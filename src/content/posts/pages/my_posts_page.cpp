#include "content/posts/pages/my_posts_page.h"

#include "views/logo_type.h"
#include "views/top_bar.h"
#include "theme/style_roles.h"

#include <QVBoxLayout>

namespace oravel {

MyPostsPage::MyPostsPage(QWidget* parent)
    : QWidget(parent)
    , topBar_(new TopBar(new LogoType))
{
    setObjectName(QStringLiteral("MyPostsPage"));
    setSurfaceRole(this, SurfaceRole::Page);
    setAttribute(Qt::WA_StyledBackground);
    // The list of the member's own posts fills the body.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("myPostsBody"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar_);
    layout->addWidget(body, 1);
}

}  // namespace oravel
