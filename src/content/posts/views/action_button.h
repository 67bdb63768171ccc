#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

class QToolButton;

namespace oravel {

class Clickable;

// One action of a post's action row: an icon button with a Clickable label
// below it, taking an equal share of the row. A press on the icon or the
// label emits pressed(). The common shape of RateButton, ShareButton,
// DeleteButton and the edit button.
class ActionButton : public QWidget {
    Q_OBJECT
public:
    // The icon is a bundled one, drawn in the primary colour and turned by
    // `rotation` degrees clockwise.
    ActionButton(const QString& icon, TextKey labelKey, int rotation = 0, QWidget* parent = nullptr);

    QToolButton* button() const { return button_; }
    Clickable* label() const { return label_; }
    QString iconName() const { return icon_; }
    int rotation() const { return rotation_; }

signals:
    void pressed();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void repaintIcon();

    QString icon_;
    TextKey labelKey_;
    int rotation_;
    QToolButton* button_;
    Clickable* label_;
};

}  // namespace oravel
