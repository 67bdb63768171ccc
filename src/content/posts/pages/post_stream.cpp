/*
 * Shows a PostList as a scrolling column of post cards. The list owns the data: its item changes
 * refresh the stream, which describes the items through entries() and builds widgets for them in
 * buildItem(), and paging is passed straight back to the list. Progress and translate changes go
 * to the existing cards and are also kept in cardOptions_, from which later cards are built. Two
 * window-wide shortcuts move the focus from card to card.
 */
#include "content/posts/pages/post_stream.h"

#include "app/keyboard_shortcuts.h"
#include "content/posts/models/post_list.h"
#include "content/posts/views/title.h"
#include "views/overlay_stack.h"

#include <QApplication>
#include <QLabel>
#include <QShortcut>

#include <utility>

namespace oravel {

namespace {

QWidget* unknownTypeItem(QWidget* parent)
{
    auto* unknown = new QLabel(PostStream::unknownPostType, parent);
    unknown->setObjectName(QStringLiteral("unknownPostType"));
    unknown->setTextFormat(Qt::PlainText);
    return unknown;
}

// An unreadable document keeps its place, empty; the others are unaffected.
QWidget* unreadableItem(QWidget* parent)
{
    auto* placeholder = new QWidget(parent);
    placeholder->setObjectName(QStringLiteral("unreadablePost"));
    return placeholder;
}

}  // namespace

PostStream::PostStream(QString listId, PostList& list, PostCardOptions cardOptions, QWidget* parent)
    : PagedStream(std::move(listId), parent)
    , list_(list)
    , cardOptions_(std::move(cardOptions))
{
    connect(&list_, &PostList::itemsChanged, this, [this] {
        // Set before refresh(), because cards built during the refresh copy their lookup from
        // these options.
        cardOptions_.progressLookup = list_.progress();
        refresh();
    });
    connect(&list_, &PostList::progressChanged, this, &PostStream::applyProgress);
    cardOptions_.progressLookup = list_.progress();
    refresh();
    // J and K walk the list from anywhere in its window; a text field
    // keeps its letters, and a dialog or menu on top keeps the keys.
    for (const auto& [keys, step] : {std::pair{KeyboardShortcuts::nextPost(), 1}, std::pair{KeyboardShortcuts::previousPost(), -1}}) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        // The step is copied into the lambda, since the loop variable is gone by the time a key is
        // pressed.
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { focusNeighbour(step); });
    }
}

void PostStream::focusNeighbour(int step)
{
    if (OverlayStack::of(this).count() > 0)
        return;
    const QList<PostCard*> shown = cards();
    if (shown.isEmpty())
        return;
    const QWidget* focus = QApplication::focusWidget();
    // Stays -1 when the focus is in none of the cards.
    qsizetype at = -1;
    for (qsizetype i = 0; focus && i < shown.size(); ++i) {
        if (shown[i]->isAncestorOf(focus))
            at = i;
    }
    // Without a focused card either key goes to the first one. Otherwise the ends hold: with 5
    // cards and the last focused, 4 + 1 is cut back to 4, and from the first, 0 - 1 becomes 0.
    const qsizetype target = at < 0 ? 0 : qBound<qsizetype>(0, at + step, shown.size() - 1);
    PostCard* card = shown[target];
    ensureWidgetVisible(card, 0, 0);
    card->title()->setFocus(Qt::ShortcutFocusReason);
}

QList<PagedStream::Entry> PostStream::entries() const
{
    // One entry for each list item, in order and with unreadable ones included, to match
    // buildItem(), which looks its index up in the same items.
    QList<Entry> entries;
    entries.reserve(list_.items().size());
    for (const PostListItem& item : list_.items())
        entries.append({item.id, item.updateTime});
    return entries;
}

QWidget* PostStream::buildItem(int index, QWidget* parent) const
{
    const PostListItem& item = list_.items().at(index);
    switch (item.kind) {
    case PostListItem::Kind::Post:
        return new PostCard(*item.post, cardOptions_, parent);
    case PostListItem::Kind::UnknownCategory:
        return unknownTypeItem(parent);
    case PostListItem::Kind::Unreadable:
        break;
    }
    return unreadableItem(parent);
}

bool PostStream::hasMore() const
{
    return list_.hasMore();
}

void PostStream::fetchNextPage()
{
    list_.fetchNextPage();
}

void PostStream::applyProgress()
{
    // Updates the cards in place, so a progress change needs no refresh; the stored copy serves
    // cards built later.
    cardOptions_.progressLookup = list_.progress();
    for (PostCard* card : cards())
        card->setProgressLookup(cardOptions_.progressLookup);
}

void PostStream::setTranslate(bool translate)
{
    // The card whose chip was used stays under the reader's pointer.
    const QWidget* focus = QApplication::focusWidget();
    // Has to happen before any card changes its text, because new text can change the heights of
    // the cards above this one.
    for (PostCard* card : cards()) {
        if (focus && card->isAncestorOf(focus)) {
            holdInPlace(card);
            break;
        }
    }
    cardOptions_.translate = translate;
    for (PostCard* card : cards())
        card->setTranslate(translate);
}

QList<PostCard*> PostStream::cards() const
{
    // Placeholders are left out, so an index here is not an index into the list: for post,
    // unreadable, post, the third item is card 1.
    QList<PostCard*> result;
    for (QWidget* item : items())
        if (auto* card = qobject_cast<PostCard*>(item))
            result.append(card);
    return result;
}

}  // namespace oravel
