#include "app/app.h"

#include "app/navigator_key.h"
#include "app/route_table.h"
#include "app/router.h"
#include "helpers/message_bars.h"
#include "views/overlay_stack.h"
#include "theme/style_roles.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel {

App::App(NavigatorKey& key, QWidget* parent)
    : QWidget(parent)
    , pageHost_(new QStackedWidget(this))
    , router_(new Router(pageHost_, this))
    , overlays_(new OverlayStack(this, router_))
    , messageBars_(new MessageBars(this))
{
    setObjectName(QStringLiteral("App"));
    setSurfaceRole(this, SurfaceRole::Page);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageHost_);

    router_->setRoutes(RouteTable::routes(), RouteTable::notFound());
    key.attach(router_);
    router_->go(startLocation);
}

App::~App() = default;

}  // namespace oravel
