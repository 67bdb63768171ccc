#pragma once

#include <QComboBox>

namespace oravel {

// The interface-language picker: the supported languages in order, each by
// its native name; choosing one makes it current and saves the choice.
class LocaleDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit LocaleDropDown(QWidget* parent = nullptr);

private:
    void showCurrent();
};

}  // namespace oravel
