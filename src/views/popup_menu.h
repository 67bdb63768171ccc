#pragma once

#include "views/overlay_layer.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace oravel {

// The content of a menu overlay: a column of 48-pixel entries (text, optional
// icon), dividers and embedded controls such as the theme and language
// pickers. Choosing an entry closes the menu, then runs the entry's action.
class PopupMenu : public QFrame {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    QPushButton* addItem(const QString& text, std::function<void()> action = {}, const QString& icon = {});
    void addDivider();
    void addWidget(QWidget* widget);

    // Opens the menu under an anchor in the anchor's window.
    OverlayLayer* popup(QWidget* anchor);

private:
    QVBoxLayout* column_;
    QPointer<OverlayLayer> layer_;
};

}  // namespace oravel
