#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravel {

// The content of an alert dialog: a headline, a text, and a row of text
// buttons at the end. Child names derive from the panel's name
// ("<name>Title", "<name>Text") so tests and styles can find them.
class AlertPanel : public QWidget {
    Q_OBJECT
public:
    AlertPanel(const QString& name, const QString& title, const QString& text, QWidget* parent = nullptr);

    QPushButton* addButton(const QString& text, const QString& name);
    // A further part below the text (a list, a note), before the buttons.
    void addDetail(QWidget* detail);
    // A picture above the headline ("<name>Picture"), such as the logo.
    void setPicture(const QPixmap& picture);
    QLabel* headline() const { return headline_; }
    QLabel* textLabel() const { return text_; }

private:
    QLabel* picture_;
    QLabel* headline_;
    QLabel* text_;
    QVBoxLayout* column_;
    QHBoxLayout* buttons_;
};

}  // namespace oravel
