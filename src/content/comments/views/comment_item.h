#pragma once

#include "content/comments/models/comment_role.h"
#include "content/comments/models/comment_texts.h"
#include "content/models/content.h"
#include "theme/theme_tokens.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QToolButton;

namespace oravel {

class Body;
class CommentDetail;
class OverlayLayer;

// One comment in a stream, as responses and replies share it: a thin rule,
// the author's name with the menu button, the date line and the comment's
// detail view. The menu offers what the reader may do: their own comment
// they edit or delete; under their own post they hide a comment (with
// reasons) or show it again; anyone else reports it. Every entry closes the
// menu and then opens its dialog; the dialogs close only through their
// buttons and start their store operation without waiting for it.
class CommentItem : public QWidget {
    Q_OBJECT
public:
    // What the menu entries and dialogs close with.
    static inline const QString reportEntry = QStringLiteral("ReportMenuItem");
    static inline const QString collapseEntry = QStringLiteral("CollapseMenuItem");
    static inline const QString showEntry = QStringLiteral("UnCollapseMenuItem");
    static inline const QString editEntry = QStringLiteral("EditMenuItem");
    static inline const QString deleteEntry = QStringLiteral("DeleteMenuItem");
    static inline const QString cancelled = QStringLiteral("Cancel");
    static inline const QString reported = QStringLiteral("Report");
    static inline const QString shown = QStringLiteral("UnCollapse");
    static inline const QString deleted = QStringLiteral("Delete");

    const Content& comment() const { return comment_; }
    bool isPostAuthor() const { return postAuthor_; }
    // Read when asked: the signed-in member may change while the item is shown.
    CommentRole role() const;
    bool isHidden() const;

    QLabel* authorLabel() const { return author_; }
    QLabel* dateLabel() const { return date_; }
    QToolButton* menuButton() const { return menuButton_; }
    CommentDetail* detail() const { return detail_; }
    // The comment's text view; null while it is collapsed.
    Body* body() const;

    void setTranslate(bool translate);

    // The menu for the reader's role, and each of its dialogs.
    OverlayLayer* openMenu();
    OverlayLayer* openReportDialog();
    OverlayLayer* openCollapseDialog();
    OverlayLayer* openShowDialog();
    OverlayLayer* openDeleteDialog();
    virtual OverlayLayer* openEditSheet() = 0;

protected:
    CommentItem(const Content& comment, bool postAuthor, const CommentTexts& texts, ColorToken rule,
                QWidget* parent = nullptr);

    // Subclasses give the detail view once, in their constructor.
    void setDetail(CommentDetail* detail);
    // Takes a newer version of the same comment, keeping the reader's view of it.
    void updateComment(const Content& comment);

    virtual void countReport() = 0;
    virtual QCoro::Task<> collapse(QString reasons) = 0;
    virtual QCoro::Task<> uncollapse() = 0;
    virtual QCoro::Task<> remove() = 0;

    void changeEvent(QEvent* event) override;

private:
    OverlayLayer* confirm(const QString& name, TextKey title, std::optional<TextKey> text, TextKey confirmText,
                          const QString& result, std::function<void()> onConfirm);
    void retext();
    void restyle();

    Content comment_;
    bool postAuthor_;
    const CommentTexts& texts_;
    ColorToken ruleColor_;
    QFrame* rule_;
    QLabel* author_;
    QToolButton* menuButton_;
    QLabel* date_;
    CommentDetail* detail_ = nullptr;
};

}  // namespace oravel
