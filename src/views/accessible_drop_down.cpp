#include "views/accessible_drop_down.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace oravel {

namespace {

// Asked first for the app's own classes: Qt's widget factory knows only
// QComboBox itself, so a subclass of it comes here before falling back.
QAccessibleInterface* dropDownInterface(const QString& className, QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box || !className.startsWith(QLatin1String("oravel::")))
        return nullptr;
    return new AccessibleDropDown(box);
}

void installFactory()
{
    QAccessible::installFactory(dropDownInterface);
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(installFactory)

AccessibleDropDown::AccessibleDropDown(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QComboBox* AccessibleDropDown::box() const
{
    return static_cast<QComboBox*>(widget());
}

QString AccessibleDropDown::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return box()->currentText();
    if (kind == QAccessible::Name) {
        const QString label = box()->accessibleName();
        return label.isEmpty() ? box()->currentText() : label;
    }
    return QAccessibleWidget::text(kind);
}

// The list of entries, as Qt's own drop-down offers it, so a reader can go
// through the choices.
int AccessibleDropDown::childCount() const
{
    return box()->view() ? 1 : 0;
}

QAccessibleInterface* AccessibleDropDown::child(int index) const
{
    if (index != 0 || !box()->view())
        return nullptr;
    return QAccessible::queryAccessibleInterface(box()->view());
}

int AccessibleDropDown::indexOfChild(const QAccessibleInterface* child) const
{
    return child && box()->view() && child->object() == box()->view() ? 0 : -1;
}

QStringList AccessibleDropDown::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void AccessibleDropDown::doAction(const QString& name)
{
    if (name == showMenuAction() || name == pressAction())
        box()->showPopup();
    else
        QAccessibleWidget::doAction(name);
}

}  // namespace oravel
