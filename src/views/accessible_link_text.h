#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace oravel {

class LinkTextView;

// A linked text as assistive technology sees it: a text named by what it
// says, with each of its web links, member tags and coordinates as a link
// child a reader can follow.
class AccessibleLinkText : public QAccessibleWidget {
public:
    explicit AccessibleLinkText(LinkTextView* view);
    ~AccessibleLinkText() override;

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    LinkTextView* view() const;
    // The link children of the current content; rebuilt when it changes.
    const QList<QAccessible::Id>& links() const;
    void dropLinks() const;

    mutable QList<QAccessible::Id> links_;
    mutable int contentVersion_ = -1;
};

}  // namespace oravel
