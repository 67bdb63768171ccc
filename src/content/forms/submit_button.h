#pragma once

#include <QPushButton>

class QLabel;

namespace oravel {

class CircularProgress;

// The send button of the writing forms: a send icon and "Submit"; while the
// form is sending it shows a progress indicator instead and takes no press.
class SubmitButton : public QPushButton {
    Q_OBJECT
public:
    explicit SubmitButton(QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    QString label() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* icon_;
    QLabel* text_;
    CircularProgress* progress_;
    bool busy_ = false;
};

}  // namespace oravel
