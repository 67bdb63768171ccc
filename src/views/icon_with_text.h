#pragma once

#include <QWidget>

class QLabel;

namespace oravel {

// An icon, an 8-pixel gap and a text in the primary colour at size 14, with an
// 8-pixel margin. The icon widget is given by the caller (IconView, AdaptiveIcon).
class IconWithText : public QWidget {
    Q_OBJECT
public:
    IconWithText(QWidget* icon, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QWidget* icon() const { return icon_; }

private:

    QWidget* icon_;
    QLabel* label_;
};

}  // namespace oravel
