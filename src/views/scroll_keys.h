#pragma once

class QAbstractScrollArea;
class QKeyEvent;
class QWidget;

namespace oravel {

// Page Up, Page Down, Home and End move the list or page being read, from
// wherever the keyboard is: the scroll area holding the focus, else the
// largest one that can scroll in the shown page or overlay. Controls that
// use the keys themselves (text fields) have had them first.
class ScrollKeys {
public:
    // True when the key was one of the four and something could scroll.
    static bool handle(const QKeyEvent* key, QWidget* scope);

private:
    static QAbstractScrollArea* target(QWidget* scope);
};

}  // namespace oravel
