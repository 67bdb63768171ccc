#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravel {

// What a member reads where their own posts would be, before they have any:
// the invitation to write a first story and, where no "Write a story"
// button is on the screen already, that button, which opens the story form.
class FirstStoryInvitation : public QWidget {
    Q_OBJECT
public:
    enum class Button { Shown, Omitted };

    explicit FirstStoryInvitation(Button button, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QPushButton* writeButton() const { return write_; }

    // The invitation's words, which name the button by its label: where the
    // button sits depends on the window and the script's direction.
    static QString text();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* label_;
    QPushButton* write_ = nullptr;
};

}  // namespace oravel
