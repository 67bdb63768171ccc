#pragma once

#include "content/models/content.h"

#include <QWidget>

namespace oravel {

class Author;
class Body;
class DatePublished;

// A comment in a stream as plainly as it can be shown: the author line, the
// date it was published with its time, and the body with its links.
class CommentItem : public QWidget {
    Q_OBJECT
public:
    CommentItem(const Content& comment, bool translate, QWidget* parent = nullptr);

    void setTranslate(bool translate);

    Author* author() const { return author_; }
    DatePublished* date() const { return date_; }
    Body* body() const { return body_; }

private:
    Author* author_;
    DatePublished* date_;
    Body* body_;
};

}  // namespace oravel
