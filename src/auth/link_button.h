#pragma once

#include "platform/l10n/text_key.h"

#include <QPushButton>

namespace oravel {

// A short translated text that acts as a link: drawn in the primary text
// colour, underlined, with a pointing hand; reachable with Tab and pressed
// with Space or Enter like any button.
class LinkButton : public QPushButton {
    Q_OBJECT
public:
    explicit LinkButton(TextKey label, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    TextKey label_;
};

}  // namespace oravel
