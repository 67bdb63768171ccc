#include "views/overlay_focus_keeper.h"

#include "views/focus_ring.h"
#include "views/overlay_layer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace oravel {

OverlayFocusKeeper::OverlayFocusKeeper(QObject* parent)
    : QObject(parent)
{
    // Tab is taken by the focused control before its parents see it, so the
    // keys are watched where they are delivered.
    if (qApp)
        qApp->installEventFilter(this);
}

OverlayFocusKeeper::~OverlayFocusKeeper()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void OverlayFocusKeeper::opening(OverlayLayer* layer)
{
    QWidget* focused = QApplication::focusWidget();
    const FocusRing* ring = FocusRing::current();
    openers_.insert(layer, {focused, focused && ring && ring->isVisible() && ring->target() == focused});
    layers_.append(layer);
}

bool OverlayFocusKeeper::holdsFocus(const OverlayLayer* layer)
{
    const QWidget* focused = QApplication::focusWidget();
    return layer && focused && (focused == layer || layer->isAncestorOf(focused));
}

void OverlayFocusKeeper::returnFocus(OverlayLayer* layer)
{
    const Opener opener = openers_.value(layer);
    forget(layer);
    // An opener in an overlay closed meanwhile, or on a page gone or hidden,
    // cannot take it back.
    if (!opener.widget || !opener.widget->isVisible() || !opener.widget->isEnabled())
        return;
    opener.widget->setFocus(opener.showedRing ? Qt::OtherFocusReason : Qt::PopupFocusReason);
}

void OverlayFocusKeeper::forget(OverlayLayer* layer)
{
    openers_.remove(layer);
    layers_.removeAll(layer);
}

bool OverlayFocusKeeper::step(OverlayLayer* layer, bool forward)
{
    QWidget* from = QApplication::focusWidget();
    if (!holdsFocus(layer))
        from = layer;
    for (QWidget* candidate = forward ? from->nextInFocusChain() : from->previousInFocusChain();
         candidate && candidate != from;
         candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        // The layer itself is no stop: it holds the focus only until the first Tab.
        if (candidate == layer || !layer->isAncestorOf(candidate))
            continue;
        if ((candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !candidate->focusProxy() &&
            candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool OverlayFocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    OverlayLayer* layer = nullptr;
    for (const QPointer<OverlayLayer>& open : std::as_const(layers_))
        if (open && open->isVisible() && holdsFocus(open))
            layer = open;
    if (!layer || static_cast<QWidget*>(watched) != QApplication::focusWidget())
        return false;
    // A text that takes Tab as a character keeps it.
    if (const auto* edit = qobject_cast<QPlainTextEdit*>(watched); edit && !edit->tabChangesFocus())
        return false;
    if (const auto* edit = qobject_cast<QTextEdit*>(watched); edit && !edit->tabChangesFocus())
        return false;
    bool forward = true;
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        forward = true;
    else if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        forward = false;
    else if (layer->kind() == OverlayLayer::Kind::Menu && modifiers == Qt::NoModifier &&
             (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && qobject_cast<QAbstractButton*>(watched))
        forward = key->key() == Qt::Key_Down;  // a picker in the menu keeps its arrows
    else
        return false;
    step(layer, forward);
    return true;
}

}  // namespace oravel
