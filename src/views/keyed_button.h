#pragma once

#include "platform/l10n/text_key.h"
#include "theme/style_roles.h"

#include <QPushButton>

#include <functional>

namespace oravel {

// A push button showing one translated text, named by it for screen readers
// and re-texted when the language changes: the "way on" under a message
// that stops the member.
class KeyedButton : public QPushButton {
    Q_OBJECT
public:
    KeyedButton(TextKey key, ButtonRole role, std::function<void()> action, QWidget* parent = nullptr);

    TextKey key() const { return key_; }
    void setKey(TextKey key);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();

    TextKey key_;
};

}  // namespace oravel
