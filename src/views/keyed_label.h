#pragma once

#include "platform/l10n/text_key.h"

#include <QLabel>

#include <functional>

namespace oravel {

// A label showing one translated text, re-texted when the language changes.
// A text made of several translated parts is composed instead, and composed
// again at each change of language: set from outside, it would be replaced
// by the one key's text whenever the label hears of the change last.
class KeyedLabel : public QLabel {
    Q_OBJECT
public:
    explicit KeyedLabel(TextKey key, QWidget* parent = nullptr);

    TextKey key() const { return key_; }
    void setKey(TextKey key);
    void setComposed(std::function<QString()> compose);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();

    TextKey key_;
    std::function<QString()> compose_;
};

}  // namespace oravel
