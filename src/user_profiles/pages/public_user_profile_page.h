#pragma once

#include "content/models/user_profile_snippet.h"
#include "content/posts/models/post_list.h"
#include "views/page_scaffold.h"

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;

namespace oravel {

class PostStream;

// A member as every reader sees them: the display name, the username, how
// many posts they published, and those posts as cards, newest first, loaded
// page by page and kept live. Works signed out too.
class PublicUserProfilePage : public PageScaffold {
    Q_OBJECT
public:
    static inline const QString listId = QStringLiteral("PublicUserProfile");
    static constexpr int bodyMaxLines = 4;

    explicit PublicUserProfilePage(std::optional<UserProfileSnippet> user, QWidget* parent = nullptr);
    ~PublicUserProfilePage() override;

    PostList* list() const { return list_; }
    PostStream* stream() const { return stream_; }
    qint64 postsCount() const { return postsCount_; }
    bool countLoaded() const { return countLoaded_; }
    QLabel* countLabel() const { return count_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* usernameLabel() const { return username_; }
    // The view the body shows under the header (or instead of it).
    QWidget* shownView() const;
    bool headerShown() const;
    bool translate() const { return translate_; }
    void updateTranslate(bool translate);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    void render();
    void updateUserPostsCount();
    QCoro::Task<> countPosts();
    void showView(QWidget* view);
    bool viewerIsThisMember() const;
    void retranslate();

    std::optional<UserProfileSnippet> user_;
    PostList* list_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* username_ = nullptr;
    QLabel* count_ = nullptr;
    QStackedWidget* host_ = nullptr;
    PostStream* stream_ = nullptr;
    QWidget* statusView_ = nullptr;
    qint64 postsCount_ = 0;
    bool countLoaded_ = false;
    bool counting_ = false;
    bool recount_ = false;
    bool translate_ = false;
};

}  // namespace oravel
