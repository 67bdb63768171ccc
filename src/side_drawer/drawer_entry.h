#pragma once

#include <QPushButton>

class QLabel;

namespace oravel {

// One entry of the side drawer: an icon and a translated title on a
// full-width row that reacts to the pointer, coloured like menu entries.
class DrawerEntry : public QPushButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    DrawerEntry(const QString& icon, const char* titleKey, QWidget* parent = nullptr);

    QString iconName() const { return iconName_; }
    QString title() const;
    const char* titleKey() const { return titleKey_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    const char* titleKey_;
    QString iconName_;
    QLabel* icon_;
    QLabel* title_;
};

}  // namespace oravel
