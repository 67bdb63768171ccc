#pragma once

#include "content/posts/models/post_list.h"
#include "views/page_scaffold.h"

class QStackedWidget;

namespace oravel {

class PostStream;

// The home list: every published post, newest first, as cards loaded page by
// page as the reader scrolls and kept live while shown. The page renders its
// list's state; one translate flag switches all cards together.
class PostStreamPage : public PageScaffold {
    Q_OBJECT
public:
    static inline const QString listId = QStringLiteral("PostStream");
    static constexpr int bodyMaxLines = 8;

    explicit PostStreamPage(QWidget* parent = nullptr);
    ~PostStreamPage() override;

    PostList::State bodyKind() const { return shownState_; }
    // The view the body shows now: the stream or a status view.
    QWidget* shownView() const;
    PostStream* stream() const { return stream_; }
    PostList& list() const { return *list_; }
    bool translate() const { return translate_; }
    void setTranslate(bool translate);
    bool fetchMoreArmed() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render();
    void showStream();
    void showStatus(PostList::State state);
    QWidget* buildStatusView(PostList::State state) const;
    void dropStatusView();

    PostList* list_;
    QStackedWidget* bodyHost_;
    PostStream* stream_ = nullptr;
    QWidget* statusView_ = nullptr;
    PostList::State shownState_ = PostList::State::Loading;
    bool translate_ = false;
    bool leftForAnotherPage_ = false;
};

}  // namespace oravel
