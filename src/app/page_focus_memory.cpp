/*
 * Keeps a page's last focused control in a child object of that page, so the memory is deleted
 * with it; remember() creates or updates the child and resume() reads it back.
 */
#include "app/page_focus_memory.h"

#include <QApplication>
#include <QWidget>

namespace oravel {

PageFocusMemory::PageFocusMemory(QWidget* page)
    : QObject(page)
{
    setObjectName(QStringLiteral("PageFocusMemory"));
}

void PageFocusMemory::remember(QWidget* page)
{
    if (!page)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !page->isAncestorOf(focused))
        return;
    // Direct children only, so a memory belonging to a nested page is not taken for this one's.
    auto* memory = page->findChild<PageFocusMemory*>(QString(), Qt::FindDirectChildrenOnly);
    if (!memory)
        memory = new PageFocusMemory(page);
    memory->control_ = focused;
}

bool PageFocusMemory::resume(QWidget* page)
{
    const auto* memory = page ? page->findChild<PageFocusMemory*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Null as well once the control has been deleted.
    QWidget* control = memory ? memory->control_.data() : nullptr;
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    if (control != QApplication::focusWidget())
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace oravel
