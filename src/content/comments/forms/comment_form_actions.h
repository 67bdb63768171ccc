#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace oravel {

class DiscardButton;

// The action row under a comment's body field: the discard button at the
// leading side and the send button (an icon, always enabled: an empty text
// is caught by validation) at the trailing side.
class CommentFormActions : public QWidget {
    Q_OBJECT
public:
    CommentFormActions(std::function<void()> submit, std::function<void()> discard, QWidget* parent = nullptr);

    DiscardButton* discardButton() const { return discard_; }
    QToolButton* sendButton() const { return send_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();
    void restyle();

    DiscardButton* discard_;
    QToolButton* send_;
};

}  // namespace oravel
