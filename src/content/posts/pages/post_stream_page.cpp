/*
 * Turns the state of the list of published posts into what the page's body shows: the card stream
 * once the list has posts, otherwise one status view. Each stateChanged runs render(), which picks
 * showStream() or showStatus(), and both work on the same QStackedWidget. The stream is built at
 * the first List state and kept, while a status view is built on demand and dropped when another
 * view takes its place. The show and hide events add one more path: coming back to the page makes
 * the list reread its progress.
 */
#include "content/posts/pages/post_stream_page.h"

#include "content/posts/pages/post_stream.h"
#include "content/views/check_internet.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "platform/l10n/localization.h"
#include "views/logo_type.h"
#include "views/top_bar.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>

namespace oravel {

namespace {

// The centred "posts are loading" text of a list that is empty while online.
QLabel* nothingYetLabel()
{
    auto* label = new QLabel(i18n("posts.postsLoad"));
    label->setObjectName(QStringLiteral("postsLoad"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

PostStreamPage::PostStreamPage(QWidget* parent)
    : PageScaffold(QStringLiteral("PostStreamPage"), parent)
    , list_(new PostList(PostList::published(), this))
    , bodyHost_(new QStackedWidget(this))
{
    setTopBar(new TopBar(new LogoType));
    setBody(bodyHost_);

    connect(list_, &PostList::stateChanged, this, &PostStreamPage::render);
    // A first view goes in before the list is asked, so the stack has a current widget. If the
    // list is still Loading, render() then keeps this view through the early return in
    // showStatus().
    showStatus(PostList::State::Loading);
    render();
}

PostStreamPage::~PostStreamPage() = default;

QWidget* PostStreamPage::shownView() const
{
    return bodyHost_->currentWidget();
}

void PostStreamPage::setTranslate(bool translate)
{
    translate_ = translate;
    // Before the first List state there is no stream; the stored flag then reaches it through the
    // card options.
    if (stream_)
        stream_->setTranslate(translate);
}

bool PostStreamPage::fetchMoreArmed() const
{
    return stream_ && stream_->fetchMoreArmed();
}

void PostStreamPage::render()
{
    const PostList::State state = list_->state();
    if (state == PostList::State::List)
        showStream();
    else
        showStatus(state);
}

void PostStreamPage::showStream()
{
    if (!stream_) {
        PostCardOptions options;
        options.translate = translate_;
        // A card's switch goes through the page, so the flag and all cards change together. The
        // QPointer turns a call that comes after the page is gone into a no-op.
        options.onTranslateChanged = [self = QPointer<PostStreamPage>(this)](bool translate) {
            if (self)
                self->setTranslate(translate);
        };
        options.bodyMaxLines = bodyMaxLines;
        options.showAuthor = true;
        stream_ = new PostStream(listId, *list_, options);
        bodyHost_->addWidget(stream_);
        stream_->setFocusAfter(topBar());  // now that both are in one window
    }
    dropStatusView();
    bodyHost_->setCurrentWidget(stream_);
    shownState_ = PostList::State::List;
}

// The stream stays in the host, with its cards and position, while a status
// view is shown in front of it.
void PostStreamPage::showStatus(PostList::State state)
{
    // A repeated state keeps its view, but Failed is built again because its error text may
    // differ. The statusView_ test matters at the start, when shownState_ is already Loading with
    // no view built.
    if (state == shownState_ && statusView_ && state != PostList::State::Failed)
        return;
    dropStatusView();
    statusView_ = buildStatusView(state);
    bodyHost_->addWidget(statusView_);
    bodyHost_->setCurrentWidget(statusView_);
    shownState_ = state;
}

QWidget* PostStreamPage::buildStatusView(PostList::State state) const
{
    switch (state) {
    case PostList::State::Loading:
        return new IsFetching;
    case PostList::State::Failed:
        return new QueryError(i18nKey("posts.posts"), list_->errorText());
    case PostList::State::Offline:
        return new CheckInternet(list_->isConnected(), list_->connectivity());
    case PostList::State::Empty:
    case PostList::State::List:
        break;
    }
    return nothingYetLabel();
}

void PostStreamPage::dropStatusView()
{
    if (!statusView_)
        return;
    bodyHost_->removeWidget(statusView_);
    // Deletion waits for the event loop, so a view whose own signal led to the state change is not
    // destroyed while its code still runs.
    statusView_->deleteLater();
    statusView_ = nullptr;
}

void PostStreamPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous events come from the window system, such as minimising the window, and do not
    // count as leaving the page.
    if (!event->spontaneous())
        leftForAnotherPage_ = true;
}

// Back from a post, the reader may have read on in it: the bars read afresh.
void PostStreamPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (leftForAnotherPage_ && !event->spontaneous())
        list_->rereadProgress();
    leftForAnotherPage_ = false;
}

}  // namespace oravel
