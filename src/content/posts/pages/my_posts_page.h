#pragma once

#include "content/posts/models/post_list.h"
#include "views/page_scaffold.h"

#include <optional>

class QLabel;
class QStackedWidget;

namespace oravel {

class FloatingActionButtonWidget;
class PostStream;

// The member's own posts, the home screen's second tab: the top bar with the
// product's name line and the drawer, above the page's body, and two
// floating buttons to write a story or share news. Whether someone is signed
// in is read when the page is built; signed out, the body asks them to sign
// in. Signed in, it shows how many posts they have published (read once per
// page) above their posts but the deleted ones, published before hidden,
// each group newest first, live and loaded page by page.
class MyPostsPage : public PageScaffold {
    Q_OBJECT
public:
    static inline const QString listId = QStringLiteral("MyPosts");
    static constexpr int bodyMaxLines = 4;
    static constexpr int fabGap = 15;

    explicit MyPostsPage(QWidget* parent = nullptr);
    ~MyPostsPage() override;

    bool signedIn() const { return signedIn_; }
    // The centred sign-in prompt, or nullptr when someone is signed in.
    QLabel* signInPrompt() const { return signInPrompt_; }

    // Null while signed out.
    PostList* list() const { return list_; }
    PostList::State bodyKind() const { return shownState_; }
    QWidget* shownView() const;
    PostStream* stream() const { return stream_; }
    QLabel* countLabel() const { return count_; }
    std::optional<qint64> postCount() const { return postCount_; }
    bool translate() const { return translate_; }
    void setTranslate(bool translate);

    FloatingActionButtonWidget* storyButton() const { return storyButton_; }
    FloatingActionButtonWidget* newsButton() const { return newsButton_; }

    // What the two buttons do for a signed-in member.
    static void openStoryForm(QWidget* context);
    static void openNewsForm(QWidget* context);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSignInPrompt();
    QWidget* buildListBody();
    void buildButtons();
    void placeButtons();
    void readPostCount();
    void showCount();
    void render();
    void showStream();
    void showStatus(PostList::State state);
    QWidget* buildStatusView(PostList::State state) const;
    void dropStatusView();

    bool signedIn_;
    QLabel* signInPrompt_ = nullptr;
    PostList* list_ = nullptr;
    QStackedWidget* bodyHost_ = nullptr;
    PostStream* stream_ = nullptr;
    QWidget* statusView_ = nullptr;
    PostList::State shownState_ = PostList::State::Loading;
    QLabel* heading_ = nullptr;
    QLabel* count_ = nullptr;
    std::optional<qint64> postCount_;
    int countReads_ = 0;  // the latest read wins over slower earlier ones
    bool translate_ = false;
    QWidget* buttons_ = nullptr;
    FloatingActionButtonWidget* storyButton_ = nullptr;
    FloatingActionButtonWidget* newsButton_ = nullptr;
};

}  // namespace oravel
