#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

namespace oravel {

class KeyedLabel;

// The head of the sign-in and sign-up forms: the logo picture and the form's title.
class AuthHeader : public QWidget {
    Q_OBJECT
public:
    explicit AuthHeader(TextKey title, QWidget* parent = nullptr);
    KeyedLabel* title() const { return title_; }

private:
    KeyedLabel* title_;
};

}  // namespace oravel
