#pragma once

#include "platform/l10n/text_key.h"

#include <QLabel>

namespace oravel {

// A label showing one translated text, re-texted when the language changes.
class KeyedLabel : public QLabel {
    Q_OBJECT
public:
    explicit KeyedLabel(TextKey key, QWidget* parent = nullptr);

    TextKey key() const { return key_; }
    void setKey(TextKey key);

protected:
    void changeEvent(QEvent* event) override;

private:
    TextKey key_;
};

}  // namespace oravel
