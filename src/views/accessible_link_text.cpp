/*
 * Presents a LinkTextView to assistive technology as static text with one link child per span. The
 * child queries all go through links(), which compares the view's content version with the one it
 * last built for and replaces the children when they differ. The children are held as ids, because
 * Qt's accessibility cache owns an interface once it is registered.
 */
#include "views/accessible_link_text.h"

#include "views/accessible_text_link.h"
#include "views/link_text_view.h"

namespace oravel {

namespace {

QAccessibleInterface* linkTextInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("oravel::LinkTextView"))
        return nullptr;
    auto* view = qobject_cast<LinkTextView*>(object);
    return view ? new AccessibleLinkText(view) : nullptr;
}

void installFactory()
{
    QAccessible::installFactory(linkTextInterface);
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(installFactory)

AccessibleLinkText::AccessibleLinkText(LinkTextView* view)
    : QAccessibleWidget(view, QAccessible::StaticText)
{
}

AccessibleLinkText::~AccessibleLinkText()
{
    // The link children have no QObject of their own, so Qt cannot drop them along with one; they
    // have to be deleted by id here.
    dropLinks();
}

LinkTextView* AccessibleLinkText::view() const
{
    return static_cast<LinkTextView*>(widget());
}

QString AccessibleLinkText::text(QAccessible::Text kind) const
{
    // A name set on the view wins; the full text stands in only when there is none.
    if (kind == QAccessible::Name && view()->accessibleName().isEmpty())
        return view()->plainText();
    return QAccessibleWidget::text(kind);
}

int AccessibleLinkText::childCount() const
{
    return int(links().size());
}

QAccessibleInterface* AccessibleLinkText::child(int index) const
{
    const auto& ids = links();
    return index >= 0 && index < ids.size() ? QAccessible::accessibleInterface(ids[index]) : nullptr;
}

int AccessibleLinkText::indexOfChild(const QAccessibleInterface* child) const
{
    const auto& ids = links();
    for (int i = 0; i < ids.size(); ++i) {
        if (QAccessible::accessibleInterface(ids[i]) == child)
            return i;
    }
    return -1;
}

const QList<QAccessible::Id>& AccessibleLinkText::links() const
{
    if (contentVersion_ != view()->contentVersion()) {
        // Going from two spans to three deletes both old interfaces and registers three new ones
        // for spans 0 to 2, so no child keeps an index into the old content.
        dropLinks();
        contentVersion_ = view()->contentVersion();
        for (int i = 0; i < view()->spans().size(); ++i)
            links_.append(QAccessible::registerAccessibleInterface(new AccessibleTextLink(view(), i)));
    }
    return links_;
}

void AccessibleLinkText::dropLinks() const
{
    for (QAccessible::Id id : std::as_const(links_))
        QAccessible::deleteAccessibleInterface(id);
    links_.clear();
}

}  // namespace oravel
