#include "theme/role_palette.h"

#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/style_sheet.h"
#include "theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>

namespace oravel {

namespace {

constexpr std::array<QPalette::ColorGroup, 2> liveGroups{QPalette::Active, QPalette::Inactive};

void setForeground(QPalette& p, const QColor& color)
{
    // The disabled group keeps the application palette's disabled colour,
    // which reads on every surface; a faded copy of a light label (a filled
    // button's) would vanish once the fill is gone.
    for (auto group : liveGroups)
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, color);
}

void setFill(QPalette& p, const QColor& color)
{
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role : {QPalette::Window, QPalette::Button})
            p.setColor(group, role, color);
}

QColor surfaceFill(SurfaceRole role, const ThemeTokens& t)
{
    switch (role) {
    case SurfaceRole::Page:
        return t.background;
    case SurfaceRole::Canvas:
    case SurfaceRole::Drawer:
    case SurfaceRole::Dialog:
    case SurfaceRole::Sheet:
        return t.canvas;
    case SurfaceRole::Card:
        return t.card;
    case SurfaceRole::Surface:
        return t.surface;
    case SurfaceRole::TopBar:
        return t.topBarBackground;
    case SurfaceRole::Menu:
        return t.popupMenuBackground;
    case SurfaceRole::MenuItem:
        return QColor(Qt::transparent);
    case SurfaceRole::MessageBar:
        return t.messageBarBackground;
    case SurfaceRole::Divider:
        return t.highlight;
    case SurfaceRole::PanelHandle:
        return t.outline;
    }
    return t.background;
}

const ButtonShape* buttonShape(ButtonRole role, const ThemeTokens& t)
{
    switch (role) {
    case ButtonRole::Outlined:
        return &t.outlinedButton;
    case ButtonRole::Raised:
        return &t.raisedButton;
    case ButtonRole::Text:
        return &t.textButton;
    case ButtonRole::Fab:
        return &t.fab;
    case ButtonRole::Icon:
    case ButtonRole::MessageBarAction:
        break;
    }
    return nullptr;
}

// Where a widget sits, as far as its colours go.
struct Place {
    bool ownSheet = false;      // under a style sheet of its own or an ancestor's
    bool inTopBar = false;
    bool inMessageBar = false;
    bool inComboBox = false;
};

// The place of a widget's children.
Place placeInside(const QWidget* widget, Place place)
{
    place.ownSheet = place.ownSheet || !widget->styleSheet().isEmpty();
    const std::optional<SurfaceRole> surface = surfaceRoleOf(widget);
    place.inTopBar = place.inTopBar || surface == SurfaceRole::TopBar;
    place.inMessageBar = place.inMessageBar || surface == SurfaceRole::MessageBar;
    place.inComboBox = place.inComboBox || qobject_cast<const QComboBox*>(widget);
    return place;
}

Place placeOf(const QWidget* widget)
{
    QList<const QWidget*> ancestors;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        ancestors.prepend(w);
    Place place;
    for (const QWidget* w : ancestors)
        place = placeInside(w, place);
    place.ownSheet = place.ownSheet || !widget->styleSheet().isEmpty();
    return place;
}

// Everything a widget's palette depends on besides the tokens, packed into
// one number, so widgets alike share one palette.
quint64 keyOf(const QWidget* widget, const Place& place)
{
    const auto index = [](auto role) { return role ? quint64(int(*role) + 1) : quint64(0); };
    quint64 key = index(surfaceRoleOf(widget));              // 4 bits
    key |= index(buttonRoleOf(widget)) << 4;                   // 3 bits
    key |= index(textRoleOf(widget)) << 7;                     // 5 bits
    if (qobject_cast<const QLabel*>(widget))
        key |= quint64(place.inTopBar ? 1 : place.inMessageBar ? 2 : 0) << 12;
    const QString name = widget->objectName();
    if (name == QLatin1String("logoTypeName") || name == QLatin1String("iconWithTextLabel"))
        key |= quint64(1) << 14;
    else if (name == QLatin1String("drawerEntryTitle"))
        key |= quint64(2) << 14;
    if (qobject_cast<const QComboBox*>(widget))
        key |= quint64(1) << 16;
    else if (place.inComboBox)
        key |= quint64(2) << 16;
    else if (qobject_cast<const QMenu*>(widget))
        key |= quint64(3) << 16;
    // Rules of the sheet with a colour of "transparent" (scroll areas, menu
    // entries) are the same in both themes; those roles stay transparent,
    // unless the widget's own role gives it a fill.
    if (!(key & 0x7f)) {
        const QPalette& current = widget->palette();
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (current.isBrushSet(QPalette::Active, QPalette::ColorRole(r)) && current.color(QPalette::Active, QPalette::ColorRole(r)).alpha() == 0)
                key |= quint64(1) << (20 + r);
    }
    return key;
}

QPalette build(quint64 key, const ThemeTokens& t)
{
    QPalette p = Theme::palette(t);
    const int surface = int(key & 0xf);
    const int button = int((key >> 4) & 0x7);
    const int text = int((key >> 7) & 0x1f);
    const int inBar = int((key >> 12) & 0x3);
    const int named = int((key >> 14) & 0x3);
    const int kind = int((key >> 16) & 0x3);

    if (surface) {
        const auto role = SurfaceRole(surface - 1);
        setFill(p, surfaceFill(role, t));
        if (role == SurfaceRole::TopBar)
            setForeground(p, t.topBarForeground);
        else if (role == SurfaceRole::MessageBar)
            setForeground(p, t.messageBarText);
        else if (role == SurfaceRole::MenuItem)
            setForeground(p, t.listText);
    }
    if (button) {
        const auto role = ButtonRole(button - 1);
        if (const ButtonShape* shape = buttonShape(role, t)) {
            setFill(p, shape->background);
            setForeground(p, shape->text);
        }
        else if (role == ButtonRole::MessageBarAction)
            setForeground(p, t.messageBarAction);
    }
    if (text)
        setForeground(p, t.role(TextRole(text - 1)).color);
    // Labels in a top bar or a message bar take the bar's text colour over
    // their role's; the named labels of shared controls keep their own.
    if (inBar == 1)
        setForeground(p, t.topBarForeground);
    else if (inBar == 2)
        setForeground(p, t.messageBarText);
    if (named == 1)
        setForeground(p, t.primaryText);
    else if (named == 2)
        setForeground(p, t.listText);

    if (kind == 1 || kind == 2) {
        if (kind == 1)
            setForeground(p, t.role(TextRole::BodyMedium).color);
        else {
            setFill(p, t.popupMenuBackground);
            setForeground(p, t.onSurface);
        }
        // The open list: popup colours, the highlighted row in the highlight colour.
        for (auto group : liveGroups) {
            p.setColor(group, QPalette::Base, t.popupMenuBackground);
            p.setColor(group, QPalette::Highlight, t.highlight);
            p.setColor(group, QPalette::HighlightedText, t.onSurface);
        }
    }
    else if (kind == 3) {
        setFill(p, t.popupMenuBackground);
        setForeground(p, t.onSurface);
    }
    for (int r = 0; r < QPalette::NColorRoles; ++r)
        if (key & (quint64(1) << (20 + r)))
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                p.setColor(group, QPalette::ColorRole(r), QColor(Qt::transparent));
    return p;
}

// The palette for a key, built once per theme.
const QPalette& paletteForKey(quint64 key, const ThemeTokens& t)
{
    static QHash<const ThemeTokens*, QHash<quint64, QPalette>> cache;
    QHash<quint64, QPalette>& palettes = cache[&t];
    auto it = palettes.find(key);
    if (it == palettes.end())
        it = palettes.insert(key, build(key, t));
    return *it;
}


// The font a text role takes when its size or weight differs between the
// themes (the style sheet carries the others).
std::optional<QFont> themedFont(const QWidget* widget, const ThemeTokens& t)
{
    const std::optional<TextRole> role = textRoleOf(widget);
    if (!role || *role == TextRole::Subtitle || *role == TextRole::MetadataValue)
        return std::nullopt;
    const TextStyle& light = lightThemeData().role(*role);
    const TextStyle& dark = darkThemeData().role(*role);
    if (light.size == dark.size && light.weight == dark.weight)
        return std::nullopt;
    return Fonts::font(t.role(*role));
}

class PolishWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            RolePalette::apply(static_cast<QWidget*>(watched), Theme::tokens());
        return false;
    }
};

void applyAt(QWidget* widget, const Place& place, const ThemeTokens& tokens)
{
    if (widget->windowType() == Qt::Desktop || place.ownSheet)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The drop-down's arrow is picked by the sheet from this property.
        const QString tone = tokens.dark ? QStringLiteral("dark") : QStringLiteral("light");
        if (combo->property(StyleSheet::toneProperty).toString() != tone) {
            combo->setProperty(StyleSheet::toneProperty, tone);
            if (combo->testAttribute(Qt::WA_WState_Polished)) {
                combo->style()->unpolish(combo);
                combo->style()->polish(combo);
            }
        }
    }
    const QPalette& p = paletteForKey(keyOf(widget, place), tokens);
    if (!(p == widget->palette()))
        widget->setPalette(p);
    // The surface and the top bar have no rule of the style sheet: their
    // palette fills them.
    const std::optional<SurfaceRole> surface = surfaceRoleOf(widget);
    if (surface == SurfaceRole::Surface || surface == SurfaceRole::TopBar)
        widget->setAutoFillBackground(true);
    if (const std::optional<QFont> font = themedFont(widget, tokens); font && !(widget->font() == *font))
        widget->setFont(*font);
}

// The widget and everything inside it, top down, so each widget's place
// comes from its parent's.
void applyTree(QWidget* widget, Place place, const ThemeTokens& tokens)
{
    place.ownSheet = place.ownSheet || !widget->styleSheet().isEmpty();
    applyAt(widget, place, tokens);
    const Place inside = placeInside(widget, place);
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            applyTree(static_cast<QWidget*>(child), inside, tokens);
}

}  // namespace

QPalette RolePalette::paletteFor(const QWidget* widget, const ThemeTokens& tokens)
{
    return paletteForKey(keyOf(widget, placeOf(widget)), tokens);
}

void RolePalette::apply(QWidget* widget, const ThemeTokens& tokens)
{
    applyAt(widget, placeOf(widget), tokens);
}

void RolePalette::applyAll(const ThemeTokens& tokens)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        if (!widget->parentWidget())
            applyTree(widget, Place{}, tokens);
}

void RolePalette::install()
{
    static PolishWatcher* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new PolishWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace oravel
