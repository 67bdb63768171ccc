#pragma once

#include "platform/l10n/text_key.h"

#include <QPushButton>

#include <functional>

namespace oravel {

// The main button of the sign-in, sign-up and reset forms: full width, 50
// high, fully rounded, in the primary colour with an icon and a large label.
// Always enabled; a press runs the action.
class AuthActionButton : public QPushButton {
    Q_OBJECT
public:
    AuthActionButton(TextKey label, std::function<void()> onPress, const QString& iconName = QStringLiteral("vpn_key"),
                     QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    TextKey label_;
    QString iconName_;
};

}  // namespace oravel
