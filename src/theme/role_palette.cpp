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
    for (auto group : liveGroups)
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, color);
    QColor disabled = color;
    disabled.setAlpha(110);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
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

// The nearest ancestor with the surface role, if any.
const QWidget* insideSurface(const QWidget* widget, SurfaceRole role)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (surfaceRoleOf(w) == role)
            return w;
    return nullptr;
}

const QComboBox* insideComboBox(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            return combo;
    return nullptr;
}

// A style sheet of the widget's own or an ancestor's gives it its colours.
bool styledLocally(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->styleSheet().isEmpty())
            return true;
    return false;
}

// Rules of the sheet with a colour of "transparent" (scroll areas, menu
// entries) are the same in both themes; their roles stay as they are, unless
// the widget's own role gives it a fill.
void keepTransparent(QPalette& p, const QPalette& current)
{
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = QPalette::ColorRole(r);
        if (current.color(QPalette::Active, role).alpha() == 0 && current.isBrushSet(QPalette::Active, role))
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                p.setColor(group, role, current.color(group, role));
    }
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

}  // namespace

QPalette RolePalette::paletteFor(const QWidget* widget, const ThemeTokens& t)
{
    QPalette p = Theme::palette(t);
    const QString name = widget->objectName();

    if (const auto surface = surfaceRoleOf(widget)) {
        setFill(p, surfaceFill(*surface, t));
        if (*surface == SurfaceRole::TopBar)
            setForeground(p, t.topBarForeground);
        else if (*surface == SurfaceRole::MessageBar)
            setForeground(p, t.messageBarText);
        else if (*surface == SurfaceRole::MenuItem)
            setForeground(p, t.listText);
    }
    if (const auto role = buttonRoleOf(widget)) {
        if (const ButtonShape* shape = buttonShape(*role, t)) {
            setFill(p, shape->background);
            setForeground(p, shape->text);
        }
        else if (*role == ButtonRole::MessageBarAction)
            setForeground(p, t.messageBarAction);
    }
    if (const auto role = textRoleOf(widget))
        setForeground(p, t.role(*role).color);

    // Labels in a top bar or a message bar take the bar's text colour over
    // their role's; the named labels of shared controls keep their own.
    if (qobject_cast<const QLabel*>(widget)) {
        if (insideSurface(widget, SurfaceRole::TopBar))
            setForeground(p, t.topBarForeground);
        else if (insideSurface(widget, SurfaceRole::MessageBar))
            setForeground(p, t.messageBarText);
    }
    if (name == QLatin1String("logoTypeName") || name == QLatin1String("iconWithTextLabel"))
        setForeground(p, t.primaryText);
    else if (name == QLatin1String("drawerEntryTitle"))
        setForeground(p, t.listText);

    if (qobject_cast<const QComboBox*>(widget)) {
        setForeground(p, t.role(TextRole::BodyMedium).color);
        // The open list: popup colours, the highlighted row in the highlight colour.
        for (auto group : liveGroups) {
            p.setColor(group, QPalette::Base, t.popupMenuBackground);
            p.setColor(group, QPalette::Highlight, t.highlight);
            p.setColor(group, QPalette::HighlightedText, t.onSurface);
        }
    }
    else if (insideComboBox(widget)) {
        setFill(p, t.popupMenuBackground);
        setForeground(p, t.onSurface);
        for (auto group : liveGroups) {
            p.setColor(group, QPalette::Base, t.popupMenuBackground);
            p.setColor(group, QPalette::Highlight, t.highlight);
            p.setColor(group, QPalette::HighlightedText, t.onSurface);
        }
    }
    else if (qobject_cast<const QMenu*>(widget)) {
        setFill(p, t.popupMenuBackground);
        setForeground(p, t.onSurface);
    }
    return p;
}

void RolePalette::apply(QWidget* widget, const ThemeTokens& tokens)
{
    if (widget->windowType() == Qt::Desktop || styledLocally(widget))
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
    QPalette p = paletteFor(widget, tokens);
    const std::optional<SurfaceRole> surface = surfaceRoleOf(widget);
    if (!surface && !buttonRoleOf(widget))
        keepTransparent(p, widget->palette());
    // The surface and the top bar have no rule of the style sheet: their
    // palette fills them.
    if (surface == SurfaceRole::Surface || surface == SurfaceRole::TopBar)
        widget->setAutoFillBackground(true);
    if (!(p == widget->palette()))
        widget->setPalette(p);
    if (const std::optional<QFont> font = themedFont(widget, tokens); font && !(widget->font() == *font))
        widget->setFont(*font);
}

void RolePalette::applyAll(const ThemeTokens& tokens)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        apply(widget, tokens);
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
