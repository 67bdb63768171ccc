#pragma once

#include "app/back_result.h"
#include "views/page_scaffold.h"

#include <QStackedWidget>

#include <qcoro/qcorotask.h>

namespace oravel {

class PostDetailPage;

// A post reached by its id: a centred progress indicator while it loads,
// then the post's page without translation, or "Post not found" when no
// post has that id, or "Error loading post" when the load failed.
class PostByIdPage : public QStackedWidget, public BackResult {
    Q_OBJECT
public:
    static inline const QString notFoundText = QStringLiteral("Post not found");
    static inline const QString failedText = QStringLiteral("Error loading post");

    explicit PostByIdPage(QString postId, QWidget* parent = nullptr);

    // Null until the post loaded.
    PostDetailPage* detail() const { return detail_; }
    // The centred text shown instead of the post, or empty.
    QString message() const;
    bool isLoading() const;

    QVariant backResult() const override;

private:
    QCoro::Task<> load();
    void showMessage(const QString& text);

    QString postId_;
    QWidget* loading_;
    PostDetailPage* detail_ = nullptr;
    QString message_;
};

}  // namespace oravel
