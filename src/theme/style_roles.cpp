/*
 * Stores a widget's text, surface and button roles as dynamic string properties, which the style
 * sheet selects on, and reads them back as enum values. The setters share one path that polishes
 * an already polished widget again and then recolours it. The getters search the same name tables
 * the setters write from, so both directions agree.
 */
#include "theme/style_roles.h"

#include "theme/role_palette.h"
#include "theme/theme.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <array>

namespace oravel {

namespace {

constexpr const char* textRoleProperty = "textRole";
constexpr const char* surfaceRoleProperty = "surfaceRole";
constexpr const char* buttonRoleProperty = "buttonRole";

// Indexed by enum value, so the order must follow TextRole: BodyMedium is 13 and textNames[13] is
// "bodyMedium". A missing name would still compile and leave a null pointer at the end.
constexpr std::array<const char*, textRoleCount> textNames{
    "displayLarge", "displayMedium", "displaySmall", "headlineLarge", "headlineMedium", "headlineSmall",
    "titleLarge",   "titleMedium",   "titleSmall",   "labelLarge",    "labelMedium",    "labelSmall",
    "bodyLarge",    "bodyMedium",    "bodySmall",    "subtitle",      "metadataValue"};

constexpr std::array<const char*, surfaceRoleCount> surfaceNames{
    "page", "canvas", "card", "surface", "topBar", "dialog", "sheet",
    "drawer", "menu", "menuItem", "messageBar", "divider", "panelHandle"};

// The style sheet spells out "icon" and "messageBarAction" itself, so renaming either means
// changing it there too.
constexpr std::array<const char*, buttonRoleCount> buttonNames{
    "outlined", "raised", "text", "fab", "icon", "messageBarAction"};

void setRole(QWidget* widget, const char* property, const char* name)
{
    if (widget->property(property).toString() == QLatin1String(name))
        return;
    widget->setProperty(property, QString::fromLatin1(name));
    // A widget already polished by the style sheet picks up the new selector
    // only when polished again, and the role's colours then; one not polished
    // yet gets both when it is.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        // Polishing through the style sends no QEvent::Polish, the event RolePalette's watcher
        // waits for, so the colours are applied here.
        RolePalette::apply(widget, Theme::tokens());
    }
}

// The index of the matching name is the enum value: "topBar" at 4 gives SurfaceRole::TopBar. An
// unset property reads as an empty string, which matches no name and gives nullopt.
template <class Role, size_t N>
std::optional<Role> roleOf(const QWidget* widget, const char* property, const std::array<const char*, N>& names)
{
    const QString value = widget->property(property).toString();
    for (size_t i = 0; i < N; ++i)
        if (value == QLatin1String(names[i]))
            return Role(i);
    return std::nullopt;
}

}  // namespace

QString roleName(TextRole role)
{
    return QString::fromLatin1(textNames[size_t(role)]);
}

QString roleName(SurfaceRole role)
{
    return QString::fromLatin1(surfaceNames[size_t(role)]);
}

QString roleName(ButtonRole role)
{
    return QString::fromLatin1(buttonNames[size_t(role)]);
}

void setTextRole(QWidget* widget, TextRole role)
{
    setRole(widget, textRoleProperty, textNames[size_t(role)]);
}

void setSurfaceRole(QWidget* widget, SurfaceRole role)
{
    setRole(widget, surfaceRoleProperty, surfaceNames[size_t(role)]);
}

void setButtonRole(QWidget* widget, ButtonRole role)
{
    setRole(widget, buttonRoleProperty, buttonNames[size_t(role)]);
}

std::optional<TextRole> textRoleOf(const QWidget* widget)
{
    return roleOf<TextRole>(widget, textRoleProperty, textNames);
}

std::optional<SurfaceRole> surfaceRoleOf(const QWidget* widget)
{
    return roleOf<SurfaceRole>(widget, surfaceRoleProperty, surfaceNames);
}

std::optional<ButtonRole> buttonRoleOf(const QWidget* widget)
{
    return roleOf<ButtonRole>(widget, buttonRoleProperty, buttonNames);
}

}  // namespace oravel
