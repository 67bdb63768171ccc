/*
 * Exposes one span of a LinkTextView as a link, although the span is neither a widget nor a
 * QObject. The object holds just the view and a span index and reads text, rectangle and state
 * from the view on each call. Both can go stale, so the methods test the view or isValid before
 * using them.
 */
#include "views/accessible_text_link.h"

#include "views/link_text_view.h"

#include <QWidget>
#include <QWindow>

namespace oravel {

AccessibleTextLink::AccessibleTextLink(LinkTextView* view, int span)
    : view_(view)
    , span_(span)
{
}

bool AccessibleTextLink::isValid() const
{
    // The view pointer turns null when the view is destroyed, and the index runs out when the
    // content shrinks: with two spans left, a link for span 2 is invalid.
    return view_ && span_ < view_->spans().size();
}

QWindow* AccessibleTextLink::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleTextLink::parent() const
{
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString AccessibleTextLink::text(QAccessible::Text kind) const
{
    if (!isValid() || kind != QAccessible::Name)
        return {};
    const LinkSpan& span = view_->spans()[span_];
    return view_->plainText().mid(span.start, span.length);
}

QRect AccessibleTextLink::rect() const
{
    if (!isValid())
        return {};
    const QRect local = view_->spanRect(span_);
    // Readers expect screen coordinates. A span at (10, 4) in a view whose corner is at (100, 200)
    // is reported at (110, 204), its size unchanged.
    return QRect(view_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State AccessibleTextLink::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.linked = true;
    state.focusable = true;
    state.invisible = !view_->isVisible();
    return state;
}

void* AccessibleTextLink::interface_cast(QAccessible::InterfaceType type)
{
    // Qt asks for the action interface through this call, so without it the press action would not
    // be found.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessibleTextLink::actionNames() const
{
    return isValid() ? QStringList{pressAction()} : QStringList{};
}

void AccessibleTextLink::doAction(const QString& name)
{
    if (name == pressAction() && isValid())
        view_->activateSpan(span_);
}

}  // namespace oravel
