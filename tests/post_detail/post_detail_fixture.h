#pragma once

#include "app/app.h"
#include "app/navigator_key.h"
#include "content/posts/models/any_post.h"
#include "core/value.h"

#include "screen_test.h"

#include <memory>
#include <optional>

namespace oravel {
class PostDetailPage;
}

namespace oravel::testing {

// The app as a window of its own with a post p1 by "member-1" in the store;
// pages are opened through its router as a post card would.
class PostDetailTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static core::ValueMap postFields(const QString& authorId, const QString& body = QStringLiteral("Lights."));
    void seedPost(const QString& authorId = QStringLiteral("member-1"), const QString& body = QStringLiteral("Lights."));
    AnyPost storedPost(const QString& id = QStringLiteral("p1"));

    // Opens "/post" with the stored post; the page on top.
    PostDetailPage* openPost(bool translate = false);
    // A field of a stored document as an integer (counter totals).
    std::optional<qint64> integerField(const QString& path, const QString& field);
    // Waits for a counter total, then a while longer to see that it stays.
    bool countSettlesAt(const QString& path, const QString& field, qint64 expected);

    std::unique_ptr<App> app_;
};

}  // namespace oravel::testing
