#pragma once

#include <QWidget>

class QLabel;

namespace oravel {

// The product's name line: a small logo, then "ORAVEL" (or "ORAVEL | " and
// the translated app title when it differs), in the primary colour. The whole
// row is one tappable area that goes to "/".
class LogoType : public QWidget {
    Q_OBJECT
public:
    static inline const QString productName = QStringLiteral("ORAVEL");

    explicit LogoType(QWidget* parent = nullptr);

    // The name text for a translated app title.
    static QString nameFor(const QString& appTitle);
    QString text() const;

signals:
    void tapped();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Also assistive technology's press on the link.
    Q_INVOKABLE void activate();
    void retranslate();

    QLabel* name_;
    bool hovered_ = false;
};

}  // namespace oravel
