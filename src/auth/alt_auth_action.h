#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

#include <functional>

namespace oravel {

class LinkButton;

// One line offering the other form: a prompt, then the action as a link
// that runs the callback (the toggle between signing in and up).
class AltAuthAction : public QWidget {
    Q_OBJECT
public:
    AltAuthAction(TextKey prompt, TextKey action, std::function<void()> onAction, QWidget* parent = nullptr);
    LinkButton* action() const { return action_; }

private:
    LinkButton* action_;
};

}  // namespace oravel
