#pragma once

#include <QWidget>

namespace oravel {

// The row that opens and closes an expandable panel: read as a button named
// by its title, reached with Tab and pressed with a click, Space or Enter.
class PanelHeader : public QWidget {
    Q_OBJECT
public:
    explicit PanelHeader(QWidget* parent = nullptr);

    // Assistive technology's press, as a click.
    Q_INVOKABLE void activate() { emit activated(); }

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace oravel
