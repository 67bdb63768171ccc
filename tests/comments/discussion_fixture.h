#pragma once

#include "app/app.h"
#include "content/comments/models/reply.h"
#include "content/comments/models/response.h"
#include "content/models/user_profile_snippet.h"
#include "core/value.h"

#include "screen_test.h"

#include <QHash>

#include <memory>
#include <optional>

namespace oravel {
class CommentItem;
class OverlayLayer;
class PostDetailPage;
}

namespace oravel::testing {

// A discussion between two members on the real embedded backend, in the app's
// own window with its router: "ann" wrote post p1 and "bo" comments on it.
// Members are signed up with profiles of their own (comments are signed
// with them); the one signed in also has their profile kept locally.
class DiscussionTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void signInAs(const QString& name);
    void signOut();
    UserProfileSnippet snippet(const QString& name) const { return members_.value(name); }

    // Documents written as the server, as other members' clients would.
    void seedResponse(const QString& id, const QString& authorName, const QString& body,
                      const QString& status = QStringLiteral("published"), const QString& context = {});
    void seedReply(const QString& responseId, const QString& id, const QString& authorName, const QString& body,
                   const QString& status = QStringLiteral("published"), const QString& context = {});
    Response storedResponse(const QString& id);
    Reply storedReply(const QString& responseId, const QString& id);
    std::optional<core::ValueMap> document(const QString& path);
    QString textField(const QString& path, const QString& field);
    // Waits for a counter total, then a while longer to see that it stays.
    bool countSettlesAt(const QString& path, const QString& field, qint64 expected);

    PostDetailPage* openPost();
    // The response rows the post's page shows, once there are `count`.
    QList<CommentItem*> responseItems(PostDetailPage* page, int count = 1);
    // The content of the top overlay once one named so is open.
    QWidget* overlayNamed(const QString& name);
    QString shownBar() const;

    std::unique_ptr<App> app_;
    QHash<QString, UserProfileSnippet> members_;
    QHash<QString, QString> emails_;
};

}  // namespace oravel::testing
