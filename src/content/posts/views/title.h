#pragma once

#include "content/posts/models/post.h"

#include <QLabel>

namespace oravel {

// A post's title in the small headline style: as written, or its stored
// translation for the reader's language when the translate flag is on.
// Emits tapped() on a click, or on Enter, O or Space when it has the focus;
// the owner decides what a tap does.
class Title : public QLabel {
    Q_OBJECT
public:
    Title(const Post& post, bool translate, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    bool translate() const { return translate_; }

    // The text shown for a post in the current interface language.
    static QString textFor(const Post& post, bool translate) { return textFor(post.title, post.titleTranslated, translate); }
    static QString textFor(const QString& title, const std::optional<Translated>& translated, bool translate);

signals:
    void tapped();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();

    QString title_;
    std::optional<Translated> titleTranslated_;
    bool translate_;
};

}  // namespace oravel
