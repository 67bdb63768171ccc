/*
 * Gives single widgets an accessible role other than the one Qt would derive from their class. set
 * stores the role in a dynamic property, and the installed factory answers for widgets that carry
 * it with a WidgetWithRole. That interface builds on Qt's standard one and adds a fallback name,
 * checked state and a press action, which ends in click() for buttons and in a method called
 * activate for other widgets.
 */
#include "views/accessible_role.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWidget>

namespace oravel {

namespace {

constexpr char roleProperty[] = "_oravel_accessibleRole";

bool canActivate(const QWidget* widget)
{
    // The lookup goes by signature in the meta-object, so it finds slots and Q_INVOKABLE methods,
    // inherited ones included, but not a plain C++ method. Renaming such a slot takes the press
    // action away without a compile error.
    return widget->metaObject()->indexOfMethod("activate()") >= 0;
}

class WidgetWithRole : public QAccessibleWidget {
public:
    WidgetWithRole(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            // The ampersand marks the mnemonic in a button's text: "&Save" is read as "Save".
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
                text = QString(button->text()).remove(QLatin1Char('&'));
        }
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isCheckable()) {
            state.checkable = true;
            state.checked = button->isChecked();
            // The checked state is reported as selection too, since roles such as a page tab are
            // read as selected rather than checked.
            state.selectable = true;
            state.selected = button->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && (qobject_cast<const QAbstractButton*>(widget()) || canActivate(widget())))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction() || !widget()->isEnabled()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // A button is clicked at once, while activate is queued and runs from the event loop after
        // the reader's call has returned. If the widget is destroyed before then, Qt discards the
        // queued call.
        if (auto* button = qobject_cast<QAbstractButton*>(widget()))
            button->click();
        else
            QMetaObject::invokeMethod(widget(), "activate", Qt::QueuedConnection);
    }
};

QAccessibleInterface* interfaceWithRole(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(roleProperty);
    // A widget that was never given a role has no such property; null passes it on to the next
    // factory.
    if (!role.isValid())
        return nullptr;
    return new WidgetWithRole(widget, QAccessible::Role(role.toInt()));
}

}  // namespace

void AccessibleRole::set(QWidget* widget, QAccessible::Role role)
{
    // Factories installed last are asked first; installing it once the
    // application (and its own widget factory) exists puts it ahead.
    static const bool installed = (QAccessible::installFactory(interfaceWithRole), true);
    Q_UNUSED(installed);
    // The property has to be set before the query below: that query may create the interface, and
    // the factory turns down a widget without a role.
    widget->setProperty(roleProperty, int(role));
    // Building a widget (its text, its name) may already have made the
    // standard interface; drop it so the next query makes this one.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget);
    if (existing && !dynamic_cast<WidgetWithRole*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

bool AccessibleRole::isSet(const QWidget* widget)
{
    return widget->property(roleProperty).isValid();
}

}  // namespace oravel
