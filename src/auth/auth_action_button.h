#pragma once

#include "platform/l10n/text_key.h"

#include <QPushButton>

#include <functional>

class QLabel;

namespace oravel {

// The main button of the joining pages: full width, 50 high, filled with
// the primary colour, an icon and a large label centred together in either
// layout direction. A press runs the action.
class AuthActionButton : public QPushButton {
    Q_OBJECT
public:
    AuthActionButton(TextKey label, std::function<void()> onPress, const QString& iconName = QStringLiteral("vpn_key"),
                     QWidget* parent = nullptr);

    void setLabel(TextKey label);
    // The translated label shown.
    QString label() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    TextKey label_;
    QString iconName_;
    QLabel* icon_;
    QLabel* text_;
};

}  // namespace oravel
