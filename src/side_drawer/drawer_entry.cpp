/*
 * Builds a button whose icon and title are child labels in a row layout, leaving the button's own
 * text unset. Two paths keep it current: a language change sets the title again, and a theme
 * change renders the icon again. The constructor runs both once, since the events report later
 * changes only.
 */
#include "side_drawer/drawer_entry.h"

#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "views/icons.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace oravel {

namespace {
constexpr int glyphSize = 24;
}

DrawerEntry::DrawerEntry(const QString& icon, TextKey titleKey, QWidget* parent)
    : QPushButton(parent)
    , titleKey_(titleKey)
    , iconName_(icon)
    , icon_(new QLabel(this))
    , title_(new QLabel(this))
{
    // The name is built from the icon, so entries sharing an icon would share an object name.
    setObjectName(QStringLiteral("drawerEntry_") + icon);
    // The menu-item look: transparent, highlighted under the pointer.
    setSurfaceRole(this, SurfaceRole::MenuItem);
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    // The labels cover parts of the button; letting mouse events through means that a press on the
    // icon or title still reaches the button.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setFixedSize(glyphSize, glyphSize);
    title_->setObjectName(QStringLiteral("drawerEntryTitle"));
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(32);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    connect(&Theme::instance(), &Theme::changed, this, &DrawerEntry::restyle);
    restyle();
    retranslate();
}

QString DrawerEntry::title() const
{
    return title_->text();
}

void DrawerEntry::retranslate()
{
    title_->setText(i18n(titleKey_));
    // The button has no text of its own to be read out, so the accessible name is taken from the
    // label, after its text is set.
    setAccessibleName(title_->text());
}

void DrawerEntry::restyle()
{
    // The shared style colours menu entries and their titles for the theme
    // in force; the icon takes that colour too.
    ensurePolished();
    // Read after polishing, because before it the palette may not yet hold the style's colour. The
    // colour is fixed in the pixmap, so a new one is needed when the theme changes.
    const QColor color = palette().color(QPalette::ButtonText);
    icon_->setPixmap(Icons::pixmap(iconName_, color, glyphSize));
}

void DrawerEntry::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(event);
}

}  // namespace oravel
