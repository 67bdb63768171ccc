#pragma once

#include "theme/theme_tokens.h"

#include <QWidget>

namespace oravel {

// One bundled icon drawn in a theme colour; repaints when the theme changes.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(const QString& name, ColorToken color, int size = 24, QWidget* parent = nullptr);

    QString iconName() const { return name_; }
    void setIconName(const QString& name);
    void setColor(ColorToken color);
    QColor color() const;
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    ColorToken color_;
    int size_;
};

}  // namespace oravel
