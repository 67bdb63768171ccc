/*
 * Builds a vertical menu under an animated header and sends each click to a dialog, the browser or
 * the navigator. Entries are gathered in entries_ first and laid out afterwards, in the order they
 * were added. Version and build start as placeholders and are filled on a later turn of the event
 * loop, so showAbout() uses whatever versionText() gives at that moment and an open box is updated
 * in place. closeDrawer() looks at the parent widget to tell whether the drawer floats or stands
 * as a page.
 */
#include "side_drawer/side_drawer.h"

#include "app/keyboard_shortcuts.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "helpers/alert_panel.h"
#include "oravel/build_config.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/system/package_info.h"
#include "platform/system/plugin_registry.h"
#include "platform/system/url_opener.h"
#include "side_drawer/drawer_close_button.h"
#include "side_drawer/drawer_entry.h"
#include "theme/theme.h"
#include "views/icons.h"
#include "views/logo_type.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"
#include "theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravel {

namespace {

// Looked up on every call. The result is null when no connection is registered as well as when the
// connection has no embedded backend, so callers must test it.
EmbeddedBackend* embeddedBackend()
{
    auto* connection = PluginRegistry::global().find<BackendConnection>();
    return connection ? connection->embedded() : nullptr;
}

}  // namespace

SideDrawer::SideDrawer(QWidget* parent)
    : QWidget(parent)
    , closeButton_(new DrawerCloseButton)
    , headerAnimation_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("SideDrawer"));
    setSurfaceRole(this, SurfaceRole::Drawer);
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);

    headerAnimation_->setDuration(headerAnimationMs);
    headerAnimation_->setStartValue(0.0);
    headerAnimation_->setEndValue(1.0);
    // The close button is the context object, so the connection ends with the button and the
    // lambda cannot reach it after its destruction.
    connect(headerAnimation_, &QVariantAnimation::valueChanged, closeButton_,
            [this](const QVariant& value) { closeButton_->setProgress(value.toReal()); });
    connect(closeButton_, &QAbstractButton::clicked, this, &SideDrawer::closeDrawer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    addEntry(QStringLiteral("info"), i18nKey("pages.about"), &SideDrawer::showAbout);
    addEntry(QStringLiteral("question_answer"), i18nKey("pages.faq"), &SideDrawer::openFaq);
    addEntry(QStringLiteral("receipt"), i18nKey("pages.tos"), &SideDrawer::openTos);
    addEntry(QStringLiteral("security"), i18nKey("pages.pp"), &SideDrawer::openPp);
    addEntry(QStringLiteral("mail"), i18nKey("pages.contact"), &SideDrawer::openContactForms);
    // Mail the local backend sends stays on this machine; its page lists it.
    if (embeddedBackend())
        addEntry(QStringLiteral("send"), i18nKey("pages.mailbox"), &SideDrawer::openMailbox);
    // std::as_const keeps the loop from detaching the shared list.
    for (DrawerEntry* entry : std::as_const(entries_))
        layout->addWidget(entry);
    layout->addStretch(1);

    requestPackageInfo();
}

SideDrawer::~SideDrawer()
{
    // The button and the animation are children, deleted only later by the base destructors.
    // Stopping here ensures that no further step reaches the button during that teardown.
    headerAnimation_->stop();
}

QWidget* SideDrawer::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setFixedHeight(headerHeight);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(0);
    bar->addWidget(closeButton_, 0, Qt::AlignVCenter);
    bar->addWidget(new LogoType, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    auto* divider = new QWidget(header);
    setSurfaceRole(divider, SurfaceRole::Divider);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedHeight(1);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar was created without a parent, so the close button and the logo get theirs, the
    // header, only when the bar joins this column.
    column->addLayout(bar, 1);
    column->addWidget(divider);
    return header;
}

// The drawer is both the parent of the entry and the receiver of its click. The entry is not
// placed in a layout here; the constructor does that after the last call, so an entry added later
// would need placing by its caller.
DrawerEntry* SideDrawer::addEntry(const QString& icon, TextKey titleKey, void (SideDrawer::*action)())
{
    auto* entry = new DrawerEntry(icon, titleKey, this);
    connect(entry, &QAbstractButton::clicked, this, action);
    entries_.append(entry);
    return entry;
}

QAbstractButton* SideDrawer::closeButton() const
{
    return closeButton_;
}

// Returns nullptr for a key without an entry, as for the mailbox when no embedded backend was
// found at construction.
DrawerEntry* SideDrawer::entry(const char* titleKey) const
{
    for (DrawerEntry* entry : entries_)
        if (entry->titleKey() == titleKey)
            return entry;
    return nullptr;
}

void SideDrawer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Plays once, from the start, each time the drawer appears.
    headerAnimation_->stop();
    // Stopping leaves the button at the progress it had reached, so it is set back by hand. The
    // stop itself is needed because start() does nothing on an animation that is already running.
    closeButton_->setProgress(0.0);
    headerAnimation_->start();
}

void SideDrawer::requestPackageInfo()
{
    // The package information answers on a later turn of the event loop, as
    // a platform channel does; the drawer may be gone by then.
    QTimer::singleShot(0, this, [this] {
        // With no package information registered, the placeholders stay and packageInfoLoaded() is
        // not emitted.
        const PackageInfo* info = PluginRegistry::global().find<PackageInfo>();
        if (!info)
            return;
        version_ = info->version();
        buildNumber_ = info->buildNumber();
        // Set before the signal, so a listener that asks hasPackageInfo() already gets true.
        packageInfoLoaded_ = true;
        if (about_)
            about_->textLabel()->setText(versionText());
        emit packageInfoLoaded();
    });
}

QString SideDrawer::versionText() const
{
    return version_ + QLatin1Char('+') + buildNumber_;
}

AlertPanel* SideDrawer::aboutBox() const
{
    return about_;
}

void SideDrawer::showAbout()
{
    // about_ is a QPointer and turns null when the panel is deleted. Until then further clicks do
    // nothing, and afterwards the box can be opened again.
    if (about_)
        return;
    // The app's own dialog, so its button takes the app's font and language
    // and sizes to its text.
    auto* box = new AlertPanel(QStringLiteral("aboutBox"), i18n("appTitle"), versionText());
    box->textLabel()->setTextFormat(Qt::PlainText);
    box->setPicture(Icons::tintedSvg(QStringLiteral(":/logo/logo.svg"), Theme::tokens().primary, QSize(64, 64)));
    auto* shortcuts = new QLabel(i18n("shortcuts.title") + QLatin1Char('\n') + KeyboardShortcuts::listing());
    shortcuts->setObjectName(QStringLiteral("aboutBoxShortcuts"));
    shortcuts->setTextFormat(Qt::PlainText);
    shortcuts->setWordWrap(true);
    setTextRole(shortcuts, TextRole::BodySmall);
    box->addDetail(shortcuts);
    QPushButton* ok = box->addButton(i18n("buttons.ok"), QStringLiteral("aboutBoxOk"));
    OverlayLayer* layer = OverlayStack::of(this).showDialog(box, true);
    // The layer is also the context object, so the captured pointer is not used once the layer is
    // gone.
    connect(ok, &QPushButton::clicked, layer, [layer] { layer->finish(); });
    ok->setFocus();
    about_ = box;
}

// Strips every trailing slash from the base, so a base ending in "//" joined with "/faq/" keeps a
// single slash between them. The path must therefore bring its own leading slash.
QUrl SideDrawer::sitePage(const QString& path)
{
    QString base = QString::fromUtf8(build_config::siteUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

void SideDrawer::openSitePage(const QString& path)
{
    UrlOpener::openWithRegistered(sitePage(path));
}

// Looks the backend up again instead of keeping the pointer found at construction, and does
// nothing if there is none now.
void SideDrawer::openMailbox()
{
    // The address carries the operator key: it goes to the browser only.
    if (EmbeddedBackend* backend = embeddedBackend())
        UrlOpener::openWithRegistered(backend->mailboxUrl());
}

void SideDrawer::openContactForms()
{
    // Pushing closes the drawer when it floats above the pages.
    Navigator::push(Routes::contactFormSelector());
}

void SideDrawer::closeDrawer()
{
    // A null parent also fails this cast, so a drawer without a parent is treated as a page.
    if (auto* layer = qobject_cast<OverlayLayer*>(parentWidget())) {
        layer->finish();
        return;
    }
    // Shown as a page: back to the page under it, or home when it is alone.
    Navigator::backOrHome();
}

}  // namespace oravel
