#pragma once

#include <QComboBox>

namespace oravel {

// The text size picker (90 to 150 % of the design's sizes); choosing an
// entry resizes the app's text at once and keeps the choice.
class TextSizeDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit TextSizeDropDown(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showCurrent();
};

}  // namespace oravel
