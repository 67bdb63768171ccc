#pragma once

#include "content/posts/pages/post_list_body.h"
#include "views/page_scaffold.h"

class QStackedWidget;

namespace oravel {

class ConnectivityWatch;
class PagedQuery;
class PostStream;

// The home list: every published post, newest first, as cards loaded page by
// page as the reader scrolls and kept live while shown. One translate flag
// switches all cards together.
class PostStreamPage : public PageScaffold {
    Q_OBJECT
public:
    static inline const QString listId = QStringLiteral("PostStream");
    static constexpr int bodyMaxLines = 8;

    explicit PostStreamPage(QWidget* parent = nullptr);
    ~PostStreamPage() override;

    PostListBody::Kind bodyKind() const { return bodyKind_; }
    QWidget* body() const;
    PostStream* stream() const { return stream_; }
    PagedQuery& query() const { return *query_; }
    bool translate() const { return translate_; }
    void setTranslate(bool translate);
    bool fetchMoreArmed() const { return fetchMoreArmed_; }

private:
    void rebuild();
    void showStream();
    void showStatus(PostListBody::Kind kind);
    QWidget* buildStatusView(PostListBody::Kind kind) const;
    void dropStatusView();
    void onScrolled();

    PagedQuery* query_;
    ConnectivityWatch* network_;
    QStackedWidget* bodyHost_;
    PostStream* stream_ = nullptr;
    QWidget* statusView_ = nullptr;
    PostListBody::Kind bodyKind_ = PostListBody::Kind::Fetching;
    bool translate_ = false;
    bool fetchMoreArmed_ = false;
};

}  // namespace oravel
