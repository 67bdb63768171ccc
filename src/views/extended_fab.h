#pragma once

#include <QPushButton>

namespace oravel {

// An extended floating action button: an icon and a label on a pill in the
// primary colour.
class ExtendedFab : public QPushButton {
    Q_OBJECT
public:
    ExtendedFab(const QString& icon, const QString& text, QWidget* parent = nullptr);

private:
    void recolor();

    QString icon_;
};

}  // namespace oravel
