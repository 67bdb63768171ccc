#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace oravel {

// The roles the app's style sheet styles. A widget takes its look from one
// of these, set through the helpers below, so a role is always spelt the way
// the style sheet spells it.

// Type-scale roles, plus the two Montserrat roles whose widgets carry their
// own font and take only a colour from the theme.
enum class TextRole {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    Subtitle,
    MetadataValue,
};
inline constexpr int textRoleCount = int(TextRole::MetadataValue) + 1;

enum class SurfaceRole {
    Page,
    Canvas,
    Card,
    Surface,
    TopBar,
    Dialog,
    Sheet,
    Drawer,
    Menu,
    MenuItem,
    MessageBar,
    Divider,
    PanelHandle,
};
inline constexpr int surfaceRoleCount = int(SurfaceRole::PanelHandle) + 1;

enum class ButtonRole { Outlined, Raised, Text, Fab, Icon, MessageBarAction };
inline constexpr int buttonRoleCount = int(ButtonRole::MessageBarAction) + 1;

// The names the style sheet selects on ("bodyMedium", "topBar", "outlined").
QString roleName(TextRole role);
QString roleName(SurfaceRole role);
QString roleName(ButtonRole role);

// Give a widget its role; the style sheet in force restyles it at once.
void setTextRole(QWidget* widget, TextRole role);
void setSurfaceRole(QWidget* widget, SurfaceRole role);
void setButtonRole(QWidget* widget, ButtonRole role);

// The role a widget was given, if any.
std::optional<TextRole> textRoleOf(const QWidget* widget);
std::optional<SurfaceRole> surfaceRoleOf(const QWidget* widget);
std::optional<ButtonRole> buttonRoleOf(const QWidget* widget);

}  // namespace oravel
