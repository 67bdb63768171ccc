/*
 * Shows the responses of a post and a header with their number. Two sources feed it independently:
 * the CommentList's state drives render, which chooses the view, while StoredCount updates count_
 * and, through retranslate, the header text. The list view and the invitation are created when
 * first needed and then kept; loading, failure and offline views are made anew for each render.
 * Settings that arrive before the list exists are stored and applied when it is built.
 */
#include "content/comments/views/response_stream.h"

#include "app/platform_services.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/count_header.h"
#include "content/comments/views/stream_views.h"
#include "content/models/stored_count.h"
#include "content/views/check_internet.h"
#include "core/schema.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace oravel {

namespace {

// False when no account service is registered or nobody is signed in, so an empty uid does not
// match a signed-out reader.
bool signedInAs(const QString& uid)
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    return accounts && accounts->currentUser() && accounts->currentUser()->uid == uid;
}

}  // namespace

ResponseStream::ResponseStream(const Post& post, int listHeight, bool translate, QWidget* parent)
    : QWidget(parent)
    , count_(post.responses)
    , listHeight_(listHeight)
    , translate_(translate)
    , postAuthor_(signedInAs(post.author.id))
    , list_(new CommentList(CommentList::Kind::Responses, CommentList::responsesOf(post.postId.value_or(QString())),
                            this))
    , views_(new StreamViews(this))
{
    setObjectName(QStringLiteral("ResponseStream"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(views_);
    connect(list_, &CommentList::stateChanged, this, &ResponseStream::render);
    // Without a post id there is no document to watch, and the header keeps the count that came
    // with the post.
    if (post.postId) {
        const auto postPath = core::ResourcePath::parse(schema::collection::kPosts).child(*post.postId);
        storedCount_ = new StoredCount(postPath, schema::post::kResponses, this);
        connect(storedCount_, &StoredCount::changed, this, [this](std::optional<qint64> count) {
            count_ = count;
            retranslate();
        });
        // Started after the connection is made, so a count reported during start is not missed.
        storedCount_->start();
    }
    render();
}

QString ResponseStream::headerText(std::optional<qint64> count)
{
    return CountHeader::text(count, i18nKey("posts.oneResponseCTA"), i18nKey("posts.multipleResponsesCTA"),
                             CountHeader::Shape::CountFirst);
}

QWidget* ResponseStream::shownView() const
{
    return views_->currentWidget();
}

void ResponseStream::render()
{
    switch (list_->state()) {
    case CommentList::State::Loading:
        views_->showTransient(new IsFetching);
        return;
    case CommentList::State::Failed:
        views_->showTransient(new QueryError(i18nKey("responses.responses"), list_->errorText()));
        return;
    case CommentList::State::Offline:
        views_->showTransient(new CheckInternet(list_->isConnected(), list_->connectivity()));
        return;
    case CommentList::State::Empty:
        if (!none_) {
            none_ = new QLabel;
            none_->setObjectName(QStringLiteral("zeroResponses"));
            none_->setAlignment(Qt::AlignCenter);
            none_->setWordWrap(true);
            // Gives the new label its text; header_ may still be null at this point, which
            // retranslate allows for.
            retranslate();
        }
        views_->showKept(none_);
        return;
    case CommentList::State::List:
        break;
    }
    // The header and stream are made together on the first list state, using the translate setting
    // and height stored by then.
    if (!listView_) {
        listView_ = new QWidget;
        auto* column = new QVBoxLayout(listView_);
        column->setContentsMargins(0, 0, 0, 0);
        header_ = new QLabel;
        header_->setObjectName(QStringLiteral("responsesHeader"));
        setTextRole(header_, TextRole::TitleLarge);
        header_->setContentsMargins(12, 8, 12, 0);
        stream_ = new CommentStream(listId, *list_, translate_, postAuthor_);
        // A negative height is not valid for a widget, so it becomes 0: a listHeight_ of -20 gives
        // a maximum of 0, while 400 stays 400.
        stream_->setMaximumHeight(qMax(0, listHeight_));
        column->addWidget(header_);
        // The list takes the height left under the header, so it ends where
        // the stream's area ends and its last row can be scrolled into view.
        column->addWidget(stream_, 1);
        retranslate();
    }
    // The list is kept, so it keeps its pages and position.
    views_->showKept(listView_);
}

void ResponseStream::setTranslate(bool translate)
{
    translate_ = translate;
    if (stream_)
        stream_->setTranslate(translate);
}

void ResponseStream::setListHeight(int height)
{
    // The raw value is stored and limited where it is used, here and in render.
    listHeight_ = height;
    if (stream_)
        stream_->setMaximumHeight(qMax(0, height));
}

void ResponseStream::retranslate()
{
    // Either label may be missing, depending on which states have occurred so far.
    if (header_)
        header_->setText(headerText(count_));
    if (none_)
        none_->setText(i18n("posts.zeroResponsesCTA"));
}

void ResponseStream::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

}  // namespace oravel
