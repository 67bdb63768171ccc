#pragma once

#include <QComboBox>

namespace oravel {

class ThemeChangeNotifier;

// The theme picker: system, light and dark; its value is the notifier's mode
// and choosing an entry updates it.
class ThemeDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit ThemeDropDown(ThemeChangeNotifier& notifier, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showCurrent();

    ThemeChangeNotifier& notifier_;
};

}  // namespace oravel
