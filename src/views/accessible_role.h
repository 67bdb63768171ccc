#pragma once

#include <QAccessible>

class QWidget;

namespace oravel {

// Tells assistive technology what a widget is when its class says
// otherwise: a checkable tool button that is a page tab, a frame that is a
// card a reader can open. Set it when the widget is built, before anything
// asks for its accessible interface.
//
// A widget given a role keeps its name, description and focus. Buttons keep
// their press action; other widgets get one when they have an invokable
// `activate()` method.
class AccessibleRole {
public:
    static void set(QWidget* widget, QAccessible::Role role);
    static bool isSet(const QWidget* widget);
};

}  // namespace oravel
