#pragma once

#include "platform/l10n/text_key.h"

#include <QPushButton>

class QLabel;

namespace oravel {

// One entry of the side drawer: an icon and a translated title on a
// full-width row that reacts to the pointer, coloured like menu entries.
class DrawerEntry : public QPushButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    DrawerEntry(const QString& icon, TextKey titleKey, QWidget* parent = nullptr);

    QString iconName() const { return iconName_; }
    QString title() const;
    TextKey titleKey() const { return titleKey_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    TextKey titleKey_;
    QString iconName_;
    QLabel* icon_;
    QLabel* title_;
};

}  // namespace oravel
