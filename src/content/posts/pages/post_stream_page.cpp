#include "content/posts/pages/post_stream_page.h"

#include "app/platform_services.h"
#include "content/helpers/connectivity_watch.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_stream.h"
#include "content/views/check_internet.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "platform/backend/paged_query.h"
#include "platform/l10n/localization.h"
#include "views/logo_type.h"
#include "views/top_bar.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel {

namespace {

core::Query publishedPostsNewestFirst()
{
    core::Query query = PostStore::postsQuery();
    query.filters = {{core::FieldPath::parse(QStringLiteral("status")), core::Query::Operator::Equal,
                      core::Value::string(QStringLiteral("published"))}};
    query.orderBy = {{core::FieldPath::parse(QStringLiteral("datePublished")), core::Query::Direction::Descending}};
    return query;
}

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
    : QWidget(parent)
    , query_(new PagedQuery(documentStore(), documentChanges(), publishedPostsNewestFirst(),
                            PagedQuery::defaultPageSize, this))
    , network_(new ConnectivityWatch(this))
    , bodyHost_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("PostStreamPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TopBar(new LogoType), 0);
    layout->addWidget(bodyHost_, 1);

    connect(query_, &PagedQuery::updated, this, &PostStreamPage::rebuild);
    connect(query_, &PagedQuery::fetchingChanged, this, &PostStreamPage::rebuild);
    connect(query_, &PagedQuery::failed, this, &PostStreamPage::rebuild);
    connect(network_, &ConnectivityWatch::changed, this, &PostStreamPage::rebuild);
    showStatus(PostListBody::Kind::Fetching);
    query_->start();
}

PostStreamPage::~PostStreamPage() = default;

QWidget* PostStreamPage::body() const
{
    return bodyHost_->currentWidget();
}

void PostStreamPage::setTranslate(bool translate)
{
    translate_ = translate;
    if (!stream_)
        return;
    stream_->setTranslate(translate);
    stream_->setProgressLookup(ProgressLookup::start());
}

void PostStreamPage::rebuild()
{
    PostListBody state = PostListBody::of(*query_);
    state.connected = network_->isConnected();
    state.connectivity = network_->connectivity();
    const PostListBody::Kind kind = state.choose();
    if (kind == PostListBody::Kind::Stream)
        showStream();
    else
        showStatus(kind);
}

void PostStreamPage::showStream()
{
    if (!stream_) {
        PostCardOptions options;
        options.translate = translate_;
        options.progressLookup = ProgressLookup::start();
        options.onTranslateChanged = [self = QPointer<PostStreamPage>(this)](bool translate) {
            if (self)
                self->setTranslate(translate);
        };
        options.bodyMaxLines = bodyMaxLines;
        options.showAuthor = true;
        stream_ = new PostStream(listId, *query_, options);
        stream_->setOnFetchMore([this] { fetchMoreArmed_ = false; });
        connect(stream_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PostStreamPage::onScrolled);
        bodyHost_->addWidget(stream_);
    } else {
        // The reading progress is read afresh at every rebuild: it changes
        // while the reader is on a post's page.
        stream_->setProgressLookup(ProgressLookup::start());
        stream_->refresh();
    }
    dropStatusView();
    bodyHost_->setCurrentWidget(stream_);
    bodyKind_ = PostListBody::Kind::Stream;
}

// The stream stays in the host, with its cards and position, while a status
// view is shown in front of it.
void PostStreamPage::showStatus(PostListBody::Kind kind)
{
    const bool sameView = kind == bodyKind_ && statusView_ && kind != PostListBody::Kind::QueryError;
    if (sameView)
        return;
    dropStatusView();
    statusView_ = buildStatusView(kind);
    bodyHost_->addWidget(statusView_);
    bodyHost_->setCurrentWidget(statusView_);
    bodyKind_ = kind;
}

QWidget* PostStreamPage::buildStatusView(PostListBody::Kind kind) const
{
    switch (kind) {
    case PostListBody::Kind::Fetching:
        return new IsFetching;
    case PostListBody::Kind::QueryError:
        return new QueryError(i18nKey("posts.posts"), query_->error() ? query_->error()->message() : QString());
    case PostListBody::Kind::CheckInternet:
        return new CheckInternet(network_->isConnected(), network_->connectivity());
    case PostListBody::Kind::NothingYet:
    case PostListBody::Kind::Stream:
        break;
    }
    return nothingYetLabel();
}

void PostStreamPage::dropStatusView()
{
    if (!statusView_)
        return;
    bodyHost_->removeWidget(statusView_);
    statusView_->deleteLater();
    statusView_ = nullptr;
}

// Near the end (within a fifth of the window's height) the next page is armed.
void PostStreamPage::onScrolled()
{
    const QScrollBar* bar = stream_->verticalScrollBar();
    const double remaining = bar->maximum() - bar->value();
    if (remaining > 0.2 * window()->height())
        return;
    fetchMoreArmed_ = true;
    stream_->setFetchMoreArmed(true);
}

}  // namespace oravel
