#pragma once

#include "content/comments/models/comment_texts.h"
#include "content/models/content.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravel {

class Body;

// The body of one comment under its author and date line. A comment that is
// not published starts collapsed: the reasons it was hidden for and a link
// that shows it (here only; nothing is stored). A shown comment has its text
// with live links, as written or translated, followed by whatever its kind
// adds (a response: the reply link and its replies), built only once shown.
// A newer version of the comment updates the view in place: what the reader
// chose to show stays shown, and only a change of the comment's status (a
// collapse or a show by the post's author) folds or opens it.
class CommentDetail : public QWidget {
    Q_OBJECT
public:
    bool isShown() const { return visible_; }
    // Null while collapsed.
    Body* body() const { return visible_ ? body_ : nullptr; }
    // Null while shown.
    QLabel* collapsedLine() const { return visible_ ? nullptr : collapsedLine_; }
    QPushButton* showLink() const { return visible_ ? nullptr : showLink_; }

    virtual void setTranslate(bool translate);
    bool translate() const { return translate_; }
    // Shows a collapsed comment, as its link does.
    void showComment();
    // Takes a newer version of the same comment.
    void setComment(const Content& comment);

protected:
    CommentDetail(const Content& comment, bool published, bool translate, const CommentTexts& texts,
                  QWidget* parent = nullptr);

    // Builds what follows the text; called once, when the comment is first shown.
    virtual void addExtras(QVBoxLayout* column) { Q_UNUSED(column); }
    // Subclasses call it at the end of their constructor.
    void start();

    void changeEvent(QEvent* event) override;

private:
    void setShown(bool shown);
    void buildCollapsed();
    void buildShown();
    void retext();

    Content comment_;
    const CommentTexts& texts_;
    bool visible_;
    bool translate_;
    QVBoxLayout* column_;
    QWidget* shown_ = nullptr;
    QWidget* collapsed_ = nullptr;
    QLabel* collapsedLine_ = nullptr;
    QPushButton* showLink_ = nullptr;
    Body* body_ = nullptr;
};

}  // namespace oravel
