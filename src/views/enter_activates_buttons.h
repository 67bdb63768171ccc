#pragma once

#include <QObject>

namespace oravel {

// Enter (and the keypad's Enter) presses the focused button, as Space does:
// Qt's own buttons take only Space outside dialogs. Installed once for the
// whole application.
class EnterActivatesButtons : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace oravel
