#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace oravel {

class IconView;
class PanelHeader;

// A header row that opens and closes the body below it, animating the body's
// height over 200 ms.
class ExpandablePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int animationMs = 200;

    ExpandablePanel(const QString& title, QWidget* body, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded, bool animate = true);
    void toggle() { setExpanded(!expanded_); }
    QWidget* body() const { return body_; }
    void setTitle(const QString& title);

signals:
    void expandedChanged(bool expanded);

private:
    PanelHeader* header_;
    QLabel* title_;
    IconView* chevron_;
    QWidget* body_;
    QVariantAnimation* animation_;
    bool expanded_ = false;
};

}  // namespace oravel
