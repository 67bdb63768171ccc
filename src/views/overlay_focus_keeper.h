#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace oravel {

class OverlayLayer;

// The keyboard's way through the overlays of one window: while an overlay
// holds the focus, Tab and Shift+Tab go round its own controls and never
// reach the page beneath (in a menu the Up and Down arrows do the same
// between entries); when it closes, the focus goes back to the control that
// had it as the overlay opened, with its ring if it showed one then.
class OverlayFocusKeeper : public QObject {
    Q_OBJECT
public:
    explicit OverlayFocusKeeper(QObject* parent = nullptr);
    ~OverlayFocusKeeper() override;

    // Before the layer is shown: remembers who has the focus now.
    void opening(OverlayLayer* layer);
    // Whether the layer (or a control in it) has the focus.
    static bool holdsFocus(const OverlayLayer* layer);
    // After the layer was hidden, when it held the focus: gives the focus back.
    void returnFocus(OverlayLayer* layer);
    void forget(OverlayLayer* layer);

    // Moves the focus to the next (or previous) control inside the layer,
    // going round; false when it has none.
    static bool step(OverlayLayer* layer, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Opener {
        QPointer<QWidget> widget;
        bool showedRing = false;
    };

    QHash<const OverlayLayer*, Opener> openers_;
    QList<QPointer<OverlayLayer>> layers_;
};

}  // namespace oravel
