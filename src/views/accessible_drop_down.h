#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace oravel {

// What assistive technology reads for a drop-down: its label as its name
// and the chosen entry as its value. Qt's own interface on Linux gives the
// chosen entry as the name, so a reader would hear "English" where it
// should hear "Language, English". Made for every drop-down the app
// defines (subclasses of QComboBox).
class AccessibleDropDown : public QAccessibleWidget {
public:
    explicit AccessibleDropDown(QComboBox* box);

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    QComboBox* box() const;
};

}  // namespace oravel
