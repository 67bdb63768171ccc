#pragma once

#include "theme/theme_tokens.h"

#include <QPushButton>

#include <functional>
#include <optional>

class QLabel;

namespace oravel {

class IconView;

// Throwing a draft away: a small delete icon and `buttons.discard`, flat,
// so it sits in a form's action row or inside a menu. A press anywhere on it
// runs the discard action (and emits clicked()). The text takes the colour
// given, or the theme's text colour of the surface it sits on.
class DiscardButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int iconPx = 16;

    explicit DiscardButton(std::function<void()> discard, std::optional<ColorToken> ink = std::nullopt,
                           QWidget* parent = nullptr);

    QString label() const;
    QColor ink() const;
    IconView* iconView() const { return icon_; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();
    void restyle();

    ColorToken ink_;
    IconView* icon_;
    QLabel* text_;
};

}  // namespace oravel
